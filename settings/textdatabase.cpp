/*
 * Turns file errors into the File Error box and the user's answer into an action, and loops a file
 * step or an open on that answer. Only errors with box text are listed; the others come back as
 * kNotListed so the caller can word its own message. The DescribeFailure text uses the file
 * table's last recorded cause.
 */
#include "settings/textdatabase.h"

#include "platform/runtime.h"

namespace Textdatabase {

namespace {

// Any of ; < = > ? [ * ] or a space makes a name illegal.
bool IsLegalName(const std::string& name) {
    // "stock data.std" is illegal because of its space.
    return name.find_first_of(";<=>?[*] ") == std::string::npos;
}

}  // namespace

std::string FileErrorText(FileError error) {
    switch (error) {
        // Both errors show the same text.
        case FileError::BadFileNameOrNumber:
        case FileError::BadFileName: return "That filename is illegal.";
        case FileError::BadFileMode: return "Can't open your file for that type of access.";
        case FileError::FileAlreadyOpen: return "That file is already open.";
        case FileError::DeviceIoError: return "The disk is full.";
        case FileError::InputPastEndOfFile:
            return std::string("This file has a nonstandard end-of-file marker,") +
                   "or an attempt was made to read beyond " + "the end-of-file marker.";
        case FileError::DeviceUnavailable: return "That device appears to be unavailable.";
        case FileError::DiskNotReady: return "The disk is not ready.";
        case FileError::PathNotFound: return "That path doesn't exist.";
        default: return {};
    }
}

std::string DescribeFailure(Runtime& runtime, FileError error) {
    const std::string& cause = runtime.files().ErrorCause();
    const std::string number = "error " + std::to_string(int(error));
    // With no recorded cause, only "error N" is given, N being the enum's number.
    return cause.empty() ? number : cause + " (" + number + ")";
}

namespace {
int FileErrorBox(Runtime& runtime, const std::string& text, int buttons) {
    // The caller's buttons and the exclamation icon are combined by addition into one style.
    return runtime.MsgBox(text, buttons + MsgBox::vbExclamation, "File Error");
}
}  // namespace

void ReadOnlyFileBox(Runtime& runtime) {
    FileErrorBox(runtime, "Path/File access error", MsgBox::vbOKOnly);
}

int16_t FileErrorAction(Runtime& runtime, FileError error) {
    std::string text = FileErrorText(error);
    // An unlisted error shows no box here.
    if (text.empty()) return kNotListed;
    // Only an unavailable device offers Retry; every other listed error shows OK alone, which maps
    // to kGiveUp.
    int buttons = error == FileError::DeviceUnavailable ? MsgBox::vbRetryCancel : MsgBox::vbOKOnly;
    switch (FileErrorBox(runtime, text, buttons)) {
        case MsgBox::vbOK:
        case MsgBox::vbCancel:
        case MsgBox::vbAbort: return kGiveUp;
        case MsgBox::vbRetry: return kRetry;
        case MsgBox::vbIgnore: return kIgnore;
        // Any other answer counts as not listed.
        default: return kNotListed;
    }
}

bool RunFileStep(Runtime& runtime, const std::function<FileResult()>& step,
                 const std::function<std::string(const std::string& cause)>& unlisted) {
    for (;;) {
        const FileResult result = step();
        if (!result.Failed()) return true;
        const int16_t action = FileErrorAction(runtime, result.Error());
        if (action == kNotListed)
            runtime.MsgBox(unlisted(DescribeFailure(runtime, result.Error())), MsgBox::vbExclamation);
        if (action != kRetry) return false;
    }
}

Opened OpenDataFile(Runtime& runtime, const std::string& name, int16_t recordLength) {
    FileTable& files = runtime.files();
    // Each step that fails goes to the File Error box; only Retry runs it again.
    auto failed = [&](FileError error, Opened& result) {
        result.last = error;
        return FileErrorAction(runtime, error) != kRetry;
    };
    Opened result;
    // Retry cannot make the name legal, so the box returns on each Retry until the user gives up.
    while (!IsLegalName(name))
        if (failed(FileError::BadFileName, result)) return result;

    for (;;) {
        int16_t number = files.FreeFile();
        // No free number counts as TooManyFiles, which has no box text, so the loop ends at once
        // with it in last.
        FileResult opened = number == 0 ? FileError::TooManyFiles : files.Open(name, number, recordLength);
        if (!opened.Failed()) {
            result.fileNumber = number;
            result.last = opened;
            return result;
        }
        if (failed(opened.Error(), result)) return result;
    }
}

}  // namespace Textdatabase

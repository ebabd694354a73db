// The multi-line text box: typed lines reach Text with CR LF, and each change, typed or
// set from code, is told once.

#include <QPlainTextEdit>
#include <QTest>

#include "platform/form.h"
#include "platform/multi_line_text_box.h"
#include "support/program_fixture.h"

namespace {

class LinesForm : public Form {
public:
    explicit LinesForm(Runtime& runtime) : Form(runtime, "LinesForm") {}
    MultiLineTextBox txtLines{*this, "txtLines"};

protected:
    void InitializeComponent() override {
        setWidth(4500);
        setHeight(3000);
        txtLines.Move(120, 120, 4000, 2400);
    }
};

class MultiLineTextBoxTest : public ProgramTest {
protected:
    // form stays null when a test ends before making one; otherwise it is released here.
    void TearDown() override {
        if (form) form->Release();
    }
    std::unique_ptr<LinesForm> form;
};

TEST_F(MultiLineTextBoxTest, TypedLinesReachTextWithCrLfAndEachChangeIsToldOnce) {
    Start();
    form = std::make_unique<LinesForm>(runtime());
    form->Show();
    MultiLineTextBox& box = form->txtLines;
    int changes = 0;
    box.OnChange = [&changes] { ++changes; };
    // The box's widget is a QPlainTextEdit, so keys go straight to it.
    auto* area = static_cast<QPlainTextEdit*>(box.Widget());
    QTest::keyClicks(area, "a");
    QTest::keyClick(area, Qt::Key_Return);
    QTest::keyClicks(area, "b");
    // Return enters a line break that Text reports as CR LF.
    EXPECT_EQ(box.Text(), "a\r\nb");
    // One change each for a, for Return and for b.
    EXPECT_EQ(changes, 3);

    box.setText("x\r\ny");
    // Set from code, CR LF shows in the widget as a plain line break, and the whole set counts as
    // a single change.
    EXPECT_EQ(area->toPlainText().toStdString(), "x\ny");
    EXPECT_EQ(changes, 4);
}

}  // namespace

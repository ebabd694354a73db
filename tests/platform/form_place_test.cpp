// Left and Top tell where the window system has a window: its report of a move the program
// asked for keeps the exact twips, any other place it reports is taken and told.
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/command_button.h"
#include "platform/form.h"
#include "support/program_fixture.h"
#include "support/wait_until.h"

namespace {

class PlacedForm : public Form {
public:
    PlacedForm(Runtime& runtime, BorderStyle border) : Form(runtime, "PlacedForm"), border_(border) {}
    CommandButton cmdOK{*this, "cmdOK"};

protected:
    void InitializeComponent() override {
        borderStyle = border_;
        Move(3001, 2999);  // between pixels
        setWidth(3000);
        setHeight(2000);
        cmdOK.Move(120, 120, 1200, 375);
    }

private:
    BorderStyle border_;
};

class FormPlaceTest : public ProgramTest, public ::testing::WithParamInterface<BorderStyle> {
protected:
    static constexpr int kDeadlineMs = 10000;
};

TEST_P(FormPlaceTest, LeftAndTopTellWhereTheWindowSystemPutsTheWindow) {
    Start();
    PlacedForm form(runtime(), GetParam());
    std::vector<std::pair<float, float>> told;
    form.OnMovedBySystem = [&](float fromLeft, float fromTop) { told.emplace_back(fromLeft, fromTop); };
    form.Show();
    QWidget* window = form.cmdOK.Widget()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(form.Left(), 3001);
    EXPECT_EQ(form.Top(), 2999);

    // As a window manager does: the window's corner, frame and all, goes elsewhere.
    window->windowHandle()->setFramePosition({300, 250});
    ASSERT_TRUE(WaitUntil([&] { return form.Left() == 4500 && form.Top() == 3750; }, kDeadlineMs))
        << form.Left() << "," << form.Top();
    EXPECT_EQ(told, (std::vector<std::pair<float, float>>{{3001, 2999}}));

    form.Move(3001, 2999);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Left(), 3001);
    EXPECT_EQ(form.Top(), 2999);
    EXPECT_EQ(told.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Borders, FormPlaceTest,
                         ::testing::Values(BorderStyle::None, BorderStyle::FixedSingle),
                         [](const ::testing::TestParamInfo<BorderStyle>& border) {
                             return border.param == BorderStyle::None ? "Borderless" : "Framed";
                         });

}  // namespace

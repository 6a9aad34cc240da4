#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "Connect.h"
#include "UiFixture.h"

namespace tarvisco::test {
namespace {

class ConnectOrThrowTest : public ::testing::Test {
protected:
    ConnectOrThrowTest() {
        button.setObjectName("StepButton");
        counter.setObjectName("Counter");
    }
    QPushButton button;
    QSpinBox counter;
};

TEST_F(ConnectOrThrowTest, AWiredSignalRunsTheSlotOnce) {
    EXPECT_TRUE(ConnectOrThrow(&button, &QPushButton::clicked, &counter, &QSpinBox::stepUp, "stepUp"));
    button.click();
    EXPECT_EQ(counter.value(), 1);
}

// A refused wiring throws naming the signal, the slot and both objects, so the
// window that made it says which control it could not wire.
TEST_F(ConnectOrThrowTest, ARefusedWiringThrowsWithTheNamesOfBothEnds) {
    QPushButton* notBuilt = nullptr;
    QSpinBox* gone = nullptr;
    const struct {
        const char* fault;
        std::function<void()> wire;
        std::vector<std::string> named;
    } cases[] = {
        {"sender not built yet",
         [&] { ConnectOrThrow(notBuilt, &QPushButton::clicked, &counter, &QSpinBox::stepUp, "stepUp"); },
         {"QAbstractButton::clicked(bool)", "of no object", "stepUp of Counter"}},
        {"receiver gone",
         [&] { ConnectOrThrow(&button, &QPushButton::clicked, gone, &QSpinBox::stepUp, "stepUp"); },
         {"QAbstractButton::clicked(bool) of StepButton", "stepUp of no object"}},
        {"unnamed objects are named by their class",
         [&] {
             QPushButton unnamed;
             ConnectOrThrow(&unnamed, &QPushButton::clicked, gone, &QSpinBox::stepUp, "stepUp");
         },
         {"of QPushButton"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        try {
            c.wire();
            ADD_FAILURE() << "no error";
        } catch (const ConnectionError& error) {
            for (const std::string& name : c.named)
                EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
        }
    }
    button.click();
    EXPECT_EQ(counter.value(), 0);
}

// Wired twice, a button would act twice per click: the second wiring is refused
// and the first one still works alone.
TEST_F(ConnectOrThrowTest, ASecondWiringOfTheSamePairIsRefused) {
    ConnectOrThrow(&button, &QPushButton::clicked, &counter, &QSpinBox::stepUp, "stepUp");
    EXPECT_THROW(ConnectOrThrow(&button, &QPushButton::clicked, &counter, &QSpinBox::stepUp, "stepUp"),
                 ConnectionError);
    // Another slot of the same pair is another wiring.
    ConnectOrThrow(&button, &QPushButton::clicked, &counter, &QSpinBox::selectAll, "selectAll");
    button.click();
    EXPECT_EQ(counter.value(), 1);
}

// A window with handlers taking no arguments, as the main window has.
class Panel : public QWidget {
public:
    Panel() { setObjectName("Panel"); }
    void Step() { ++steps; }
    bool StepAndSay() { return ++steps > 0; } // what a handler returns is not the signal's business
    void Fail() { throw std::runtime_error("the disk is full"); }
    int steps = 0;
};

class ConnectGuardedTest : public ::testing::Test {
protected:
    ConnectGuardedTest() { button.setObjectName("StepButton"); }
    QPushButton button;
    Panel panel;
};

TEST_F(ConnectGuardedTest, AHandlerRunsOncePerSignalWhateverTheSignalCarries) {
    QComboBox list;
    list.addItems({"one", "two"});
    ConnectGuarded(&button, &QPushButton::clicked, &panel, &Panel::Step, "Step");
    ConnectGuarded(&list, &QComboBox::currentTextChanged, &panel, &Panel::StepAndSay, "StepAndSay");
    button.click();
    list.setCurrentIndex(1);
    button.click();
    EXPECT_EQ(panel.steps, 3);
}

TEST_F(ConnectGuardedTest, ARefusedWiringThrowsWithTheNamesOfBothEndsAndWiresNothing) {
    QPushButton* notBuilt = nullptr;
    Panel* gone = nullptr;
    ConnectGuarded(&button, &QPushButton::clicked, &panel, &Panel::Step, "Step");
    const struct {
        const char* fault;
        std::function<void()> wire;
        std::vector<std::string> named;
    } cases[] = {
        {"sender not built yet",
         [&] { ConnectGuarded(notBuilt, &QPushButton::clicked, &panel, &Panel::Step, "Step"); },
         {"QAbstractButton::clicked(bool) of no object", "Step of Panel"}},
        {"window gone",
         [&] { ConnectGuarded(&button, &QPushButton::clicked, gone, &Panel::Step, "Step"); },
         {"of StepButton", "Step of no object"}},
        {"the same handler again",
         [&] { ConnectGuarded(&button, &QPushButton::clicked, &panel, &Panel::Step, "Step"); },
         {"clicked(bool) of StepButton", "Step of Panel"}},
        {"the same handler under another name",
         [&] { ConnectGuarded(&button, &QPushButton::clicked, &panel, &Panel::Step, "Advance"); },
         {"Advance of Panel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        try {
            c.wire();
            ADD_FAILURE() << "no error";
        } catch (const ConnectionError& error) {
            for (const std::string& name : c.named)
                EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
        }
    }
    button.click();
    EXPECT_EQ(panel.steps, 1);
    // Another handler, or another signal of the same control, is another wiring.
    ConnectGuarded(&button, &QPushButton::clicked, &panel, &Panel::StepAndSay, "StepAndSay");
    ConnectGuarded(&button, &QPushButton::pressed, &panel, &Panel::Step, "Step");
    button.click();
    EXPECT_EQ(panel.steps, 4);
}

// An error escaping a handler is shown over its window, and the window's other
// handlers keep working.
TEST_F(ConnectGuardedTest, AnErrorInAHandlerIsShownAndTheWindowStaysUsable) {
    ModalCloser closer;
    QPushButton failing;
    ConnectGuarded(&failing, &QPushButton::clicked, &panel, &Panel::Fail, "Fail");
    ConnectGuarded(&button, &QPushButton::clicked, &panel, &Panel::Step, "Step");
    failing.click();
    ASSERT_EQ(closer.Boxes().size(), 1u);
    EXPECT_EQ(closer.Boxes()[0].kind, "error");
    EXPECT_TRUE(closer.Boxes()[0].text.contains("the disk is full")) << closer.Texts().join(" | ").toStdString();
    button.click();
    EXPECT_EQ(panel.steps, 1);
}

// The wiring ends with either end: a control rebuilt at the old one's address
// is a new sender and is wired again, and a closed window is not called.
TEST_F(ConnectGuardedTest, AWiringEndsWithItsSenderOrItsWindow) {
    alignas(QPushButton) unsigned char place[sizeof(QPushButton)];
    auto* rebuilt = new (place) QPushButton;
    ConnectGuarded(rebuilt, &QPushButton::clicked, &panel, &Panel::Step, "Step");
    rebuilt->~QPushButton();
    rebuilt = new (place) QPushButton;
    EXPECT_NO_THROW(ConnectGuarded(rebuilt, &QPushButton::clicked, &panel, &Panel::Step, "Step"));
    rebuilt->click();
    EXPECT_EQ(panel.steps, 1);
    rebuilt->~QPushButton();

    auto* closed = new Panel;
    ConnectGuarded(&button, &QPushButton::clicked, closed, &Panel::Step, "Step");
    delete closed;
    button.click(); // the sanitizer build catches a call into the deleted window
}

} // namespace
} // namespace tarvisco::test

// Qt's own message boxes and colour chooser behind the dialog service, on the
// offscreen platform: what Escape and the close box answer, and the colour
// handed to the chooser and back as &H00BBGGRR.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/services.h"

using namespace platform;

namespace {

// Runs act on the modal window of type W once it shows, from inside the
// window's own event loop.
template <class W>
void whenShown(std::function<void(W*)> act) {
    auto* poll = new QTimer();
    poll->setInterval(10);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, act, tries] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        const bool shown = w && w->isVisible();
        if (!shown && ++*tries < 3000) return;
        poll->stop();
        poll->deleteLater();
        if (shown) {
            act(w);
            // A window that the act did not end is ended, so the test fails instead of hanging.
            QTimer::singleShot(30000, [still = QPointer<W>(w)] {
                if (!still || !still->isVisible()) return;
                ADD_FAILURE() << "the window stayed open";
                still->reject();
            });
        } else {
            ADD_FAILURE() << "the window did not show within 30 s";
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
        }
    });
    poll->start();
}

enum class Act { Escape, CloseBox, Yes };

TEST(RealDialogs, EscapeAndTheCloseBoxNeverAnswerYes) {
    struct Case {
        Buttons buttons;
        Act act;
        Answer answer;
    };
    const Case cases[] = {
        {Buttons::YesNoCancel, Act::Escape, Answer::Cancel},
        {Buttons::YesNoCancel, Act::CloseBox, Answer::Cancel},
        {Buttons::YesNoCancel, Act::Yes, Answer::Yes},
        {Buttons::YesNo, Act::Escape, Answer::No},
        {Buttons::YesNo, Act::CloseBox, Answer::No},
        {Buttons::OkCancel, Act::Escape, Answer::Cancel},
        {Buttons::Ok, Act::Escape, Answer::Ok},
    };
    auto dialogs = makeQtDialogs();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "buttons " << int(c.buttons) << ", act " << int(c.act));
        QString shownText, shownTitle;
        whenShown<QMessageBox>([&](QMessageBox* m) {
            shownText = m->text();
            shownTitle = m->windowTitle();
            EXPECT_EQ(m->textFormat(), Qt::PlainText);
            switch (c.act) {
                case Act::Escape:
                    QTest::keyClick(m, Qt::Key_Escape);
                    break;
                case Act::CloseBox:
                    m->close();
                    break;
                case Act::Yes:
                    m->button(QMessageBox::Yes)->click();
                    break;
            }
        });
        const Answer a = dialogs->message({"Save <b>them</b>?", "SAVE CHANGES BEFORE CLOSING?", c.buttons, Icon::None});
        EXPECT_EQ(a, c.answer);
        EXPECT_EQ(shownText, "Save <b>them</b>?");
        EXPECT_EQ(shownTitle, "SAVE CHANGES BEFORE CLOSING?");
    }
}

TEST(RealDialogs, ColourChooserTakesAndGivesBlueGreenRed) {
    auto dialogs = makeQtDialogs();
    QColor openedOn;
    whenShown<QColorDialog>([&](QColorDialog* d) {
        openedOn = d->currentColor();
        d->setCurrentColor(QColor(0xAB, 0xCD, 0xEF));
        d->accept();
    });
    long chosen = -1;
    ASSERT_TRUE(dialogs->chooseColour(0x563412, chosen));
    EXPECT_EQ(openedOn, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(chosen, 0xEFCDAB);

    whenShown<QColorDialog>([](QColorDialog* d) { d->reject(); });
    chosen = 7;
    EXPECT_FALSE(dialogs->chooseColour(0xFF, chosen));
    EXPECT_EQ(chosen, 7);
}

}  // namespace

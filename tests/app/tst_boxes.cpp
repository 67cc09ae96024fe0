/*
 * Drives the real message and input boxes from the keyboard. Each test starts a zero-delay
 * single-shot timer and then calls msgBox or inputBox. The timer fires inside the box's modal
 * event loop, finds the box as the active modal widget, reads it or types into it, and closes it
 * with a key, so the call returns. Each test gets a new Fixture with Italian installed, and
 * cleanup checks that no window was left open.
 */
#include "app/Velmora.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <memory>

// The real message boxes, answered from the keyboard as a user does.
class BoxesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

    // Shows the box and presses key in it as soon as it is up; returns the answer and the
    // captions of its buttons.
    static ui::Answer answerWith(ui::Style style, Qt::Key key, QStringList *captions = nullptr)
    {
        // msgBox returns only once the box is closed, so the timer fires while the box is up; if
        // no QMessageBox is in front, nothing is pressed.
        QTimer::singleShot(0, [=] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (captions)
                for (QAbstractButton *b : box->buttons())
                    *captions << b->text().remove(u'&');
            // The key goes to the box itself: Return presses its default button and Escape its
            // escape button.
            QTest::keyClick(box, key);
        });
        return ui::msgBox(QStringLiteral("Domanda ?"), style, QStringLiteral("AVVISO"));
    }

private slots:
    void init()
    {
        fx = std::make_unique<Fixture>(false);
        installItalian(*qApp);
    }
    void cleanup()
    {
        // A box that a lambda failed to close would still be open here.
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    void keysAnswerAsTheStyleSays_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        QTest::newRow("yes/no, Return")
            << int(ui::YesNo) << int(Qt::Key_Return) << int(ui::Answer::Yes);
        QTest::newRow("yes/no, Esc")
            << int(ui::YesNo) << int(Qt::Key_Escape) << int(ui::Answer::No);
        // DefaultSecond makes Return press the second button, No.
        QTest::newRow("deletion, Return")
            << int(ui::YesNo | ui::DefaultSecond) << int(Qt::Key_Return) << int(ui::Answer::No);
        QTest::newRow("save, Return")
            << int(ui::YesNoCancel) << int(Qt::Key_Return) << int(ui::Answer::Yes);
        // Escape gives Cancel where the box has one, No on a plain yes/no box, and Exit on a retry
        // box.
        QTest::newRow("save, Esc")
            << int(ui::YesNoCancel) << int(Qt::Key_Escape) << int(ui::Answer::Cancel);
        QTest::newRow("retry, Return")
            << int(ui::RetryExit) << int(Qt::Key_Return) << int(ui::Answer::Retry);
        QTest::newRow("retry, Esc")
            << int(ui::RetryExit) << int(Qt::Key_Escape) << int(ui::Answer::Exit);
        QTest::newRow("ok, Return")
            << int(ui::OkOnly) << int(Qt::Key_Return) << int(ui::Answer::Ok);
    }
    void keysAnswerAsTheStyleSays()
    {
        QFETCH(int, style);
        QFETCH(int, key);
        QFETCH(int, answer);
        // Question is added to every row: YesNo | DefaultSecond | Question is 4 | 256 | 32 = 292.
        QCOMPARE(int(answerWith(ui::Style(style | ui::Question), Qt::Key(key))), answer);
    }

    void buttonsSpeakItalian()
    {
        QStringList captions;
        answerWith(ui::YesNoCancel, Qt::Key_Escape, &captions);
        // Sorted, so the check does not depend on the order the box lays out its buttons in.
        captions.sort();
        QCOMPARE(captions.join(u'|'), QStringLiteral("Annulla|No|Sì"));
        captions.clear();
        answerWith(ui::RetryExit, Qt::Key_Escape, &captions);
        captions.sort();
        QCOMPARE(captions.join(u'|'), QStringLiteral("Esci|Riprova"));
    }

    // The input box's line drops pasted tabs and line breaks, as every one-line box does.
    void inputBoxDropsControlCharacters()
    {
        QTimer::singleShot(0, [] {
            auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            auto *line = box ? box->findChild<QLineEdit *>() : nullptr;
            if (!line)
                return;
            // The pasted text ends in a carriage return and a line feed, and the expected answer
            // has neither.
            drive::paste(*line, QStringLiteral("SERIE D\r\n"), false);
            QTest::keyClick(line, Qt::Key_Return);
        });
        QCOMPARE(ui::inputBox(QStringLiteral("Nome CAMPIONATO ?"), QStringLiteral("Inserimento")),
                 QStringLiteral("SERIE D"));
    }

    // The frame writes the title in its bold font between its buttons: the box leaves room
    // for both, however short the text under the title.
    void boxesAreWideEnoughForTheirTitle_data()
    {
        QTest::addColumn<bool>("input");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("game deletion") << false << "CONFERMI ELIMINAZIONE"
                                       << "GARA ID N° 12 ?";
        QTest::newRow("long title") << false << "NESSUNA STAMPANTE PREDEFINITA SU QUESTO COMPUTER"
                                    << "Sì ?";
        QTest::newRow("input box") << true << "NUOVO CAMPIONATO DELLA STAGIONE"
                                   << "Nome ?";
    }
    void boxesAreWideEnoughForTheirTitle()
    {
        QFETCH(bool, input);
        QFETCH(QString, title);
        QFETCH(QString, text);
        int width = 0;
        // Capturing width by reference works because the call below returns only after this lambda
        // has closed the box; width stays 0 if no box was found, so the check fails.
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            width = box->width();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        if (input)
            ui::inputBox(text, title);
        else
            ui::msgBox(text, ui::YesNo | ui::Question, title);

        // The title font is looked up under the class name Qt uses for MDI title bars, then made
        // bold.
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        const QFontMetrics metrics(font);
        // Four line heights leave room for the frame's buttons: a title 300 pixels wide in a font
        // 15 pixels high needs 360.
        const int needed = metrics.horizontalAdvance(title) + 4 * metrics.height();
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }
};

VELMORA_TEST(BoxesTest)
#include "tst_boxes.moc"

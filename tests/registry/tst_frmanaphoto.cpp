/*
 * Drives the person editor FrmAna against a fixture store to check how a person's photo is shown,
 * replaced, removed and kept in step with saving. Each test seeds a person and sometimes a stored
 * photo, and records every message box through MsgRecorder. It uses ModalHook with pick to answer
 * the FormCarica chooser with a file path, or with an empty path that asks for removal. It then
 * opens the window, presses BtnFoto or clicks the Image2 frame, and checks the message boxes, the
 * shown Image1, the stored picture and the files left in Dati/Foto.
 */
#include "EditorDriving.h"
#include "Pictures.h"
#include "app/Module1.h"
#include "core/Dates.h"
#include "registry/FormCarica.h"
#include "registry/FrmAna.h"
#include "registry/FrmMedica.h"
#include "roster/Form1.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/Grid.h"
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace editor;

// The person editor's photo: shown, replaced, removed, and never left behind.
class FrmAnaPhotoTest : public EditorTest {
    Q_OBJECT

private slots:
    // The photo fills the largest 145 x 205 box that keeps its proportions.
    void photoKeepsProportions_data()
    {
        // Worked example for the wide row: largo.jpg is stored as 290 x 100, as storedSize reports
        // after choosing it below. The scale is the smaller of 145/290 and 205/100, which is 0.5,
        // so the picture shows at 145 x 50.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("wide") << "largo.jpg" << QSize(145, 50);
        QTest::newRow("tall") << "alto.jpg" << QSize(50, 205);
    }
    void photoKeepsProportions()
    {
        QFETCH(QString, file);
        QFETCH(QSize, shown);
        MsgRecorder msg;
        const int id = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        // The picture's bytes are stored directly for the person, so the window shows a photo on
        // opening without going through the chooser.
        QFile picture(pics + QLatin1Char('/') + file);
        QVERIFY(picture.open(QIODevice::ReadOnly));
        QVERIFY(pictures::putStored(id, picture.readAll()));
        FrmAna w;
        QVERIFY(open(w, QStringLiteral("ROSSI MARIO")));
        QCOMPARE(w.Image1->size(), shown);
        // Image1 holds the fitted picture, pinned at the top-left corner rather than centred.
        QCOMPARE(w.Image1->pos(), QPoint(0, 0));
        QVERIFY(!w.Image1->pixmap().isNull());
        // Image2 keeps the full 145 x 205 frame and the hint tooltip, because it is the clickable
        // area that also opens the chooser.
        QCOMPARE(w.Image2->size(), QSize(145, 205));
        QCOMPARE(w.Image2->toolTip(), QStringLiteral("Click x inserire FOTO"));
        w.close();
        QVERIFY(msg.calls.isEmpty());
    }

    // Both ways of choosing, the button and a click on the frame, must reach the same chooser.
    void choosingReplacesThePhotoWithoutAQuestion_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << "BtnFoto";
        QTest::newRow("photo frame") << "Image2";
    }
    void choosingReplacesThePhotoWithoutAQuestion()
    {
        QFETCH(QString, how);
        const int id = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        // A 30 x 30 photo is already stored, so the choice is a replacement, and it must happen
        // with no confirmation box.
        QVERIFY(pictures::storeJpeg(id, 30, 30));
        MsgRecorder msg;
        ModalHook modal;
        // pick makes the chooser return largo.jpg, which is stored as 290 x 100 and shown as 145 x
        // 50.
        pick(modal, pics + QStringLiteral("/largo.jpg"));
        FrmAna w;
        QVERIFY(open(w, QStringLiteral("ROSSI MARIO")));
        if (how == "BtnFoto")
            w.BtnFoto->click();
        else
            drive::clickWidget(*w.Image2);
        QCOMPARE(modal.shown, QStringList{"FormCarica"});
        QVERIFY(msg.calls.isEmpty());
        QCOMPARE(pictures::storedSize(id), QSize(290, 100));
        QCOMPARE(w.Image1->size(), QSize(145, 50));
        // The replacement leaves no ".new" file beside the photo path.
        QVERIFY(!QFile::exists(pictures::photo(id) + QStringLiteral(".new")));
        // Photo changes are not saving: the person's data stays unmodified.
        w.BtnSalva->click();
        QVERIFY(msg.calls.isEmpty());
    }

    // Choosing the very file that is the person's photo must not lose it.
    void choosingTheOwnPhotoKeepsIt()
    {
        VELMORA_FILE_ONLY();
        const int id = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        // The photo is written straight at the person's photo path and then chosen as the source,
        // so source and target are one file. Afterwards it must still read 30 x 40, neither
        // emptied nor removed.
        QVERIFY(pictures::writeJpeg(pictures::photo(id), 30, 40));
        MsgRecorder msg;
        ModalHook modal;
        pick(modal, pictures::photo(id));
        FrmAna w;
        QVERIFY(open(w, QStringLiteral("ROSSI MARIO")));
        w.BtnFoto->click();
        QCOMPARE(modal.shown, QStringList{"FormCarica"});
        QVERIFY(msg.calls.isEmpty());
        QCOMPARE(pictures::sizeOf(pictures::photo(id)), QSize(30, 40));
        w.close();
    }

    // What is in the way of the new photo cannot be replaced: the box tells why, and it
    // stays as it was, with no temporary file beside it.
    void photoThatCannotBeReplacedStays()
    {
        VELMORA_FILE_ONLY();
        const int id = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        const QString photo = pictures::photo(id);
        // makeStuckPath leaves a directory at the photo path, as the later isDir check confirms,
        // so writing the new photo there fails.
        QVERIFY(makeStuckPath(photo));
        MsgRecorder msg;
        ModalHook modal;
        pick(modal, pics + QStringLiteral("/largo.jpg"));
        FrmAna w;
        QVERIFY(open(w, QStringLiteral("ROSSI MARIO")));
        w.BtnFoto->click();
        QCOMPARE(msg.calls.size(), 1);
        QCOMPARE(msg.last().title, QStringLiteral("Errore"));
        QCOMPARE(msg.last().icon, ui::Icon::Critical);
        // The error text begins with the blocked path and ": ", followed by the reason.
        QVERIFY2(msg.last().text.startsWith(photo + QStringLiteral(": ")),
                 qPrintable(msg.last().text));
        QVERIFY(QFileInfo(photo).isDir());
        // No file at all may remain in Dati/Foto, which rules out a leftover temporary copy.
        QCOMPARE(QDir(QStringLiteral("Dati/Foto")).entryList(QDir::Files), QStringList());
        w.close();
    }

    // One row per answer to the removal question; only Yes removes.
    void removingThePhotoAsksFirst_data()
    {
        QTest::addColumn<ui::Answer>("answer");
        QTest::newRow("yes") << ui::Answer::Yes;
        QTest::newRow("no") << ui::Answer::No;
    }
    void removingThePhotoAsksFirst()
    {
        QFETCH(ui::Answer, answer);
        const int id = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        QVERIFY(pictures::storeJpeg(id, 30, 30));
        MsgRecorder msg;
        msg.answers = {answer};
        ModalHook modal;
        // An empty path from the chooser means no photo, which for a person who has one turns into
        // the removal question.
        pick(modal, QString());
        FrmAna w;
        QVERIFY(open(w, QStringLiteral("ROSSI MARIO")));
        QVERIFY(!w.Image1->pixmap().isNull());
        w.BtnFoto->click();
        QCOMPARE(msg.texts(), QStringList{"Eliminare FOTO ?"});
        QCOMPARE(msg.last().title, QStringLiteral("CONFERMA"));
        QCOMPARE(msg.last().icon, ui::Icon::Question);
        QCOMPARE(msg.last().buttons, ui::Buttons::YesNo);
        // On Yes both the stored picture and the shown pixmap are gone; on No both remain.
        const bool removed = answer == ui::Answer::Yes;
        QCOMPARE(pictures::stored(id).isEmpty(), removed);
        QCOMPARE(w.Image1->pixmap().isNull(), removed);
        w.close();
    }

    void photoThatCannotBeRemovedIsReported()
    {
        VELMORA_FILE_ONLY();
        const int id = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        // A directory sits at the photo path, so removal cannot succeed even after the user
        // confirms.
        QVERIFY(makeStuckPath(pictures::photo(id)));
        MsgRecorder msg;
        msg.answers = {ui::Answer::Yes};
        ModalHook modal;
        pick(modal, QString());
        FrmAna w;
        QVERIFY(open(w, QStringLiteral("ROSSI MARIO")));
        w.BtnFoto->click();
        // Two boxes appear: the question answered Yes, then the error naming the path.
        QCOMPARE(msg.calls.size(), 2);
        QCOMPARE(msg.calls[0].text, QStringLiteral("Eliminare FOTO ?"));
        // The question has its second button as default.
        QVERIFY(msg.calls[0].defaultSecond);
        QCOMPARE(msg.last().title, QStringLiteral("Errore"));
        QCOMPARE(msg.last().icon, ui::Icon::Critical);
        QVERIFY2(msg.last().text.startsWith(pictures::photo(id) + QStringLiteral(": ")),
                 qPrintable(msg.last().text));
        QVERIFY(QFileInfo(pictures::photo(id)).isDir());
        w.close();
    }

    // A new person's number is the store's to give when the person is written: the photo
    // waits in the window until then and goes with the person, or nowhere. An existing
    // person's photo change is not undone by ANNULLA.
    void newPersonsPhotoGoesWithThePerson_data()
    {
        // opened is the name the window loads, empty for a new person. typedName goes into
        // TxtNome. closing names the button pressed, "close" for the window's close or "none" for
        // letting the window be destroyed unclosed. kept says whether the person concerned has a
        // photo afterwards.
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("closing");
        QTest::addColumn<bool>("kept");
        QTest::newRow("new, annulla") << ""
                                      << "NUOVO"
                                      << "BtnAnnulla" << false;
        QTest::newRow("new, close box") << ""
                                        << "NUOVO"
                                        << "close" << false;
        QTest::newRow("new, window discarded") << ""
                                               << ""
                                               << "none" << false;
        QTest::newRow("new, saved") << ""
                                    << "NUOVO"
                                    << "BtnSalva" << true;
        QTest::newRow("existing, annulla") << "ROSSI MARIO"
                                           << ""
                                           << "BtnAnnulla" << true;
    }
    void newPersonsPhotoGoesWithThePerson()
    {
        QFETCH(QString, opened);
        QFETCH(QString, typedName);
        QFETCH(QString, closing);
        QFETCH(bool, kept);
        fx->addPerson(QStringLiteral("ROSSI MARIO"));
        MsgRecorder msg;
        ModalHook modal;
        pick(modal, pics + QStringLiteral("/alto.jpg"));
        {
            FrmAna w;
            QVERIFY(open(w, opened));
            w.BtnFoto->click();
            // Shown at once either way; stored at once only for a person already written.
            QCOMPARE(w.Image1->size(), QSize(50, 205));
            // Person 1, added above, gets the photo at once only when the window was opened on it.
            // Number 2, the unsaved new person's, has none yet.
            QCOMPARE(pictures::stored(1).isEmpty(), opened.isEmpty());
            QVERIFY(pictures::stored(2).isEmpty());
            QVERIFY(drive::activate(w));
            if (!typedName.isEmpty())
                drive::type(*w.TxtNome, typedName);
            if (closing == "close")
                w.close();
            else if (closing != "none")
                w.findChild<QPushButton *>(closing)->click();
        }
        // For a new person the number checked is the highest IdAna: 2 after saving, otherwise 1,
        // the existing person. That person must then have no photo, so a photo stored under the
        // wrong number fails the check.
        const int number =
            opened.isEmpty()
                ? fx->scalar(QStringLiteral("SELECT max(IdAna) FROM Anagrafica")).toInt()
                : 1;
        QCOMPARE(pictures::storedSize(number).isValid(), kept);
        if (closing == "BtnSalva") {
            QCOMPARE(number, 2);
            QCOMPARE(fx->joined(QStringLiteral("SELECT Nome FROM Anagrafica WHERE IdAna=2")),
                     typedName);
        }
        QCOMPARE(fx->count(QStringLiteral("Anagrafica")), closing == "BtnSalva" ? 2 : 1);
        // Only saving shows a message box, exactly one; the other ways of closing show none.
        QCOMPARE(msg.calls.size(), closing == "BtnSalva" ? 1 : 0);
    }

    // The store refuses the new person: no photo is left without its person.
    void refusedNewPersonLeavesNoPhoto()
    {
        // refuse makes the store reject inserts into Anagrafica with the text "disco pieno", so
        // saving the new person fails.
        fx->refuse(QStringLiteral("nessun_nuovo"), QStringLiteral("BEFORE INSERT ON Anagrafica"),
                   QStringLiteral("disco pieno"));
        MsgRecorder msg;
        ModalHook modal;
        pick(modal, pics + QStringLiteral("/alto.jpg"));
        FrmAna w;
        QVERIFY(open(w, QString()));
        w.BtnFoto->click();
        QVERIFY(drive::activate(w));
        drive::type(*w.TxtNome, QStringLiteral("NUOVO"));
        w.BtnSalva->click();
        QCOMPARE(msg.calls.size(), 1);
        QCOMPARE(msg.last().title, QStringLiteral("Errore"));
        // After the refusal the window stays open, with no row written, no photo under number 1
        // and no file in Dati/Foto.
        QVERIFY(w.isVisible());
        QCOMPARE(fx->count(QStringLiteral("Anagrafica")), 0);
        QVERIFY(pictures::stored(1).isEmpty());
        QCOMPARE(QDir(QStringLiteral("Dati/Foto")).entryList(QDir::Files), QStringList());
        w.close();
    }

    // Choosing "no photo" for a new person takes back the one chosen before, after asking.
    void newPersonsPhotoCanBeTakenBack()
    {
        MsgRecorder msg;
        msg.answers = {ui::Answer::Yes};
        ModalHook modal;
        pick(modal, pics + QStringLiteral("/alto.jpg"));
        FrmAna w;
        QVERIFY(open(w, QString()));
        w.BtnFoto->click();
        QVERIFY(!w.Image1->pixmap().isNull());
        // The second choice returns an empty path. It asks "Eliminare FOTO ?" even though the
        // photo was never stored, and Yes clears it from the window.
        pick(modal, QString());
        w.BtnFoto->click();
        QCOMPARE(msg.texts(), QStringList{"Eliminare FOTO ?"});
        QVERIFY(w.Image1->pixmap().isNull());
        QVERIFY(drive::activate(w));
        drive::type(*w.TxtNome, QStringLiteral("NUOVO"));
        w.BtnSalva->click();
        // The saved person gets number 1 and has no photo.
        QCOMPARE(fx->count(QStringLiteral("Anagrafica")), 1);
        QVERIFY(pictures::stored(1).isEmpty());
    }
};

VELMORA_TEST(FrmAnaPhotoTest)
#include "tst_frmanaphoto.moc"

/*
 * Checks what happens when the server connection is cut while the person editor is open and has
 * unsaved input. The first save must report the loss once, in an "Errore" box, and keep the window
 * and the typed place of birth. The next save must succeed on a new connection whose session
 * settings match those from before the cut.
 */
#include "EditorDriving.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace editor;

// A server connection lost while a window is open: told once, nothing typed is lost, and the
// next action connects again with the session as it was.
class LostConnectionTest : public EditorTest {
    Q_OBJECT

private slots:
    void nextActionConnectsAgain()
    {
        VELMORA_SERVER_ONLY("a connection to a server: a file store has none to lose");
        fx->addPerson(QStringLiteral("ROSSI MARIO"));
        // Both session settings are read as one string, so a new connection that missed either one
        // would change the result.
        const QString session = QStringLiteral(
            "SELECT current_setting('lock_timeout')||' '||current_setting('application_name')");
        const QString before = fx->scalar(session).toString();
        MsgRecorder msg;
        FrmAna w;
        QVERIFY(open(w, QStringLiteral("ROSSI MARIO")));
        drive::type(*w.TxtLuogo, QStringLiteral("ROMA"));
        // The cut comes after the window has loaded the person, so the save meets the loss and the
        // open does not.
        teststore::cutConnections();

        w.BtnSalva->click();
        QCOMPARE(msg.calls.size(), 1);
        QCOMPARE(msg.last().title, QStringLiteral("Errore"));
        QVERIFY2(msg.last().text.startsWith(
                     QStringLiteral("La connessione al server del database si è interrotta")),
                 qPrintable(msg.last().text));
        QVERIFY(w.isVisible());
        QCOMPARE(w.TxtLuogo->text(), QStringLiteral("ROMA"));

        // Cleared so that texts() checks only the messages from the second save.
        msg.clear();
        w.BtnSalva->click();
        QCOMPARE(msg.texts(), QStringList{"GIOCATORE modificato con successo"});
        QCOMPARE(column(1, QStringLiteral("LuogoNas")).toString(), QStringLiteral("ROMA"));
        // The same lock timeout and application name as before the cut.
        QCOMPARE(fx->scalar(session).toString(), before);
    }
};

VELMORA_TEST(LostConnectionTest)
#include "tst_lostconnection.moc"

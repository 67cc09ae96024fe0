/*
 * Tests FrmMedica, the medical card window, against a fresh Fixture built in init and dropped in
 * cleanup after checking that no window was left open. init adds two championships and one person,
 * and sets the Module1 selection to the 2008 season in the first championship; tests change the
 * season where a row needs it. Each test enrols the person, seeds Infortuni and Cure with
 * setTexts, loads the card with Carica and types into its boxes. It then checks the window, the
 * message boxes recorded by MsgRecorder and what column reads back from Giocatori, while
 * certificate expiry is read through the data functions.
 */
#include "app/Module1.h"
#include "data/Certificates.h"
#include "registry/FrmMedica.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

class FrmMedicaTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;
    // Ids set by init, fresh for each test since the Fixture is rebuilt.
    int serieA = 0;
    int coppa = 0;
    int rossi = 0;

    // Writes both text columns of one enrolment row directly, bypassing the card, to seed what the
    // card should load.
    void setTexts(int idGio, const QVariant &injuries, const QVariant &treatments)
    {
        fx->sql(QStringLiteral("UPDATE Giocatori SET Infortuni=?,Cure=? WHERE IdGio=?"),
                {injuries, treatments, idGio});
    }
    // The column name is pasted into the SQL text with arg, so only fixed column names are passed
    // here.
    QVariant column(int idGio, const QString &name)
    {
        return fx->scalar(QStringLiteral("SELECT %1 FROM Giocatori WHERE IdGio=?").arg(name),
                          {idGio});
    }

private slots:
    void init()
    {
        fx = std::make_unique<Fixture>();
        serieA = fx->addChampionship(QStringLiteral("SERIE A"));
        coppa = fx->addChampionship(QStringLiteral("COPPA"));
        rossi = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        // The card reads this selection, and init resets it so a test that changes the season does
        // not leak into the next.
        Module1::selectedSeason = 2008;
        Module1::selectedSeasonName = QStringLiteral("2008-09");
        Module1::selectedChampionship = serieA;
    }
    void cleanup()
    {
        // Checking before the reset fails any test that left a card open, which is why tests that
        // keep the card visible close it themselves.
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    // The card is per season: it lives on the first enrolment of the selected season by
    // IdGio, here in the championship that is not the selected one.
    void showsTheSelectedSeasonsFirstRow_data()
    {
        QTest::addColumn<int>("season");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("injuries");
        QTest::newRow("2008") << 2008 << "2008-09"
                              << "distorsione";
        QTest::newRow("2007") << 2007 << "2007-08"
                              << "stiramento";
    }
    void showsTheSelectedSeasonsFirstRow()
    {
        QFETCH(int, season);
        QFETCH(QString, label);
        QFETCH(QString, injuries);
        // Three enrolments in creation order: 2007 in SERIE A, 2008 in COPPA, 2008 in SERIE A. For
        // 2008 the COPPA row comes first by IdGio and wins over the selected SERIE A row, so
        // "altro" must never show; 2007 has a single row with no Cure.
        setTexts(fx->enrol(rossi, 2007, serieA), QStringLiteral("stiramento"), {});
        setTexts(fx->enrol(rossi, 2008, coppa), QStringLiteral("distorsione"),
                 QStringLiteral("ghiaccio"));
        setTexts(fx->enrol(rossi, 2008, serieA), QStringLiteral("altro"), QStringLiteral("altro"));
        Module1::selectedSeason = season;
        Module1::selectedSeasonName = label;
        MsgRecorder msg;
        FrmMedica card;
        QCOMPARE(card.windowTitle(), QStringLiteral("SCHEDA MEDICO-SANITARIA"));
        card.Carica(rossi, QStringLiteral("ROSSI MARIO"));
        QCOMPARE(card.windowTitle(),
                 QStringLiteral("SCHEDA MEDICO-SANITARIA - ROSSI MARIO (%1)").arg(label));
        QCOMPARE(card.TxtInf->toPlainText(), injuries);
        // Only the 2008 row has a Cure text; the unset Cure of the 2007 row shows as empty.
        QCOMPARE(card.TxtCure->toPlainText(), season == 2008 ? "ghiaccio" : "");
        QVERIFY(msg.calls.isEmpty());
    }

    void savesTextsOnTheFirstRow_data()
    {
        QTest::addColumn<QString>("injuries");
        QTest::addColumn<QString>("treatments");
        // Rows cover multi-line text with a trailing newline, both boxes empty, and only one box
        // empty.
        QTest::newRow("line breaks kept") << "distorsione\ncaviglia dx\n"
                                          << "ghiaccio\nriposo";
        QTest::newRow("empty boxes are Null") << ""
                                              << "";
        QTest::newRow("one empty") << ""
                                   << "riposo";
    }
    void savesTextsOnTheFirstRow()
    {
        QFETCH(QString, injuries);
        QFETCH(QString, treatments);
        MsgRecorder msg;
        const int first = fx->enrol(rossi, 2008, coppa);
        const int second = fx->enrol(rossi, 2008, serieA);
        // Only the first row is seeded, so the card starts from "vecchio" and must overwrite that
        // row, not the second.
        setTexts(first, QStringLiteral("vecchio"), QStringLiteral("vecchio"));
        FrmMedica card;
        card.Carica(rossi, QStringLiteral("ROSSI MARIO"));
        QVERIFY(drive::activate(card));
        QCOMPARE(card.TxtInf->toPlainText(), QStringLiteral("vecchio"));
        drive::typeLines(*card.TxtInf, injuries);
        drive::typeLines(*card.TxtCure, treatments);
        card.BtnSalva->click();
        QCOMPARE(card.result(), int(QDialog::Accepted));
        QVERIFY(!card.isVisible());

        const QVariant storedInjuries = column(first, QStringLiteral("Infortuni"));
        const QVariant storedTreatments = column(first, QStringLiteral("Cure"));
        // An empty box is stored as NULL, not as an empty string, while any text is stored as
        // typed, line breaks included.
        QCOMPARE(storedInjuries.isNull(), injuries.isEmpty());
        QCOMPARE(storedInjuries.toString(), injuries);
        QCOMPARE(storedTreatments.isNull(), treatments.isEmpty());
        QCOMPARE(storedTreatments.toString(), treatments);
        // The second 2008 row stays untouched.
        QVERIFY(column(second, QStringLiteral("Infortuni")).isNull());

        // A second card reloads exactly what was written.
        FrmMedica again;
        again.Carica(rossi, QStringLiteral("ROSSI MARIO"));
        QCOMPARE(again.TxtInf->toPlainText(), injuries);
        QCOMPARE(again.TxtCure->toPlainText(), treatments);
        QVERIFY(msg.calls.isEmpty());
    }

    // The certificate's expiry is the person's, saved with the card: a date read as the user
    // writes it, none to remove it, a wrong one refused with nothing saved.
    void certificateExpiry_data()
    {
        QTest::addColumn<QString>("before"); // stored, yyyy-MM-dd, or empty for none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // afterwards
        QTest::addColumn<QString>("message");
        // Typed forms: day/month with a two-digit year, e.g. "30/6/27" read as 30 June 2027. Then
        // dots as separators, an empty box clearing the date, and 31 February, which is refused
        // and leaves 2026-01-31 stored.
        QTest::newRow("new") << ""
                             << "30/6/27"
                             << "2027-06-30"
                             << "";
        QTest::newRow("renewed") << "2026-01-31"
                                 << "31.01.2027"
                                 << "2027-01-31"
                                 << "";
        QTest::newRow("removed") << "2026-01-31"
                                 << ""
                                 << ""
                                 << "";
        QTest::newRow("not a date") << "2026-01-31"
                                    << "31/02/2027"
                                    << "2026-01-31"
                                    << "DATA di scadenza del certificato non valida";
    }
    void certificateExpiry()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        fx->enrol(rossi, 2008, serieA);
        if (!before.isEmpty())
            data::saveCertificateExpiry(rossi, QDate::fromString(before, Qt::ISODate));
        MsgRecorder msg;
        FrmMedica card;
        card.Carica(rossi, QStringLiteral("ROSSI MARIO"));
        QVERIFY(drive::activate(card));
        // The stored date shows as dd/MM/yyyy, so 2026-01-31 appears as "31/01/2026"; with no
        // stored date the box is empty.
        QCOMPARE(card.TxtScadCert->text(),
                 before.isEmpty() ? QString()
                                  : QDate::fromString(before, Qt::ISODate).toString("dd/MM/yyyy"));
        drive::type(*card.TxtScadCert, typed);
        card.BtnSalva->click();
        QCOMPARE(msg.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        const std::optional<QDate> expiry = data::certificateExpiry(rossi);
        QCOMPARE(expiry ? expiry->toString(Qt::ISODate) : QString(), stored);
        // The card closes only when saving succeeded. A refused date keeps it open with the
        // message, so it is closed here to satisfy cleanup.
        QCOMPARE(card.isVisible(), !message.isEmpty());
        if (card.isVisible())
            card.close();
    }

    // Return on the focused "&SALVA" saves, on the focused "&ANNULLA" cancels.
    void returnPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("saved");
        QTest::newRow("SALVA") << "BtnSalva" << true;
        QTest::newRow("ANNULLA") << "BtnAnnulla" << false;
    }
    void returnPressesTheFocusedButton()
    {
        QFETCH(QString, focus);
        QFETCH(bool, saved);
        MsgRecorder msg;
        const int id = fx->enrol(rossi, 2008, serieA);
        FrmMedica card;
        card.Carica(rossi, QStringLiteral("ROSSI MARIO"));
        QVERIFY(drive::activate(card));
        drive::typeLines(*card.TxtInf, QStringLiteral("distorsione"));
        // Focus moves to the chosen button, found by object name, so Return goes to whichever
        // button has focus.
        card.findChild<QWidget *>(focus)->setFocus(Qt::TabFocusReason);
        drive::key(Qt::Key_Return);
        // Both buttons close the card; only SALVA leaves Infortuni non-NULL.
        QVERIFY(!card.isVisible());
        QCOMPARE(column(id, QStringLiteral("Infortuni")).isNull(), !saved);
    }

    void cancelWritesNothing()
    {
        MsgRecorder msg;
        const int id = fx->enrol(rossi, 2008, serieA);
        FrmMedica card;
        card.Carica(rossi, QStringLiteral("ROSSI MARIO"));
        QVERIFY(drive::activate(card));
        drive::typeLines(*card.TxtInf, QStringLiteral("distorsione"));
        card.BtnAnnulla->click();
        QVERIFY(!card.isVisible());
        // Cancelling ends with Rejected, where SALVA gives Accepted.
        QCOMPARE(card.result(), int(QDialog::Rejected));
        QVERIFY(column(id, QStringLiteral("Infortuni")).isNull());
        QVERIFY(msg.calls.isEmpty());
    }

    // Without an enrolment in the season the card opens empty and cannot be saved.
    void personNotEnrolledInTheSeason()
    {
        // The only enrolment is in 2007 while the selected season is 2008, so the card has no row
        // to load.
        const int other = fx->enrol(rossi, 2007, serieA);
        MsgRecorder msg;
        FrmMedica card;
        card.Carica(rossi, QStringLiteral("ROSSI MARIO"));
        QCOMPARE(msg.texts(), QStringList{"Durante lettura dati"});
        QCOMPARE(msg.last().title, QStringLiteral("Errore"));
        // The load error carries the title "Errore" and no icon, and the boxes stay empty.
        QCOMPARE(msg.last().icon, ui::Icon::None);
        QCOMPARE(card.TxtInf->toPlainText(), QString());

        QVERIFY(drive::activate(card));
        drive::typeLines(*card.TxtInf, QStringLiteral("distorsione"));
        card.BtnSalva->click();
        // Saving repeats the same message instead of writing, the card stays open, and the 2007
        // row is not touched.
        QCOMPARE(msg.texts(), (QStringList{"Durante lettura dati", "Durante lettura dati"}));
        QVERIFY(card.isVisible());
        QVERIFY(column(other, QStringLiteral("Infortuni")).isNull());
        card.close();
    }
};

VELMORA_TEST(FrmMedicaTest)
#include "tst_frmmedica.moc"

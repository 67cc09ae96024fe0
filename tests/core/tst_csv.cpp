/*
 * Tests core::csvText and core::writeCsv against the readCsv helper. Rows become
 * semicolon-separated lines ending in CRLF, and every output starts with the UTF-8 byte order
 * mark. A field holding a semicolon or a quote is wrapped in quotes. A cell a spreadsheet would
 * run as a formula gets a leading apostrophe, unless it is a plain negative number. Writing to
 * disk either leaves the whole file or returns a reason and leaves no file.
 */
#include "core/Csv.h"
#include "support/CsvReader.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class CsvTest : public QObject {
    Q_OBJECT

private slots:
    void fieldsSurviveARoundTrip()
    {
        // The rows cover an apostrophe, a separator inside a field, embedded quotes, accented
        // letters, a line break, edge spaces, empty fields and an all-empty row, and each must
        // come back identical.
        const QList<QStringList> rows{
            {"Nome", "Nato il", "Ruolo"},
            {"D'ANGELO LUCA", "01/02/1990", "A"},
            {"ROSSI; MARIO", "", "C"},
            {"\"IL BOMBER\" NERI", "12/05/1985", ""},
            {"NICCOLÒ ÈLIA CORRÀ", "", "P"},
            {"due\nrighe", " spazi ", "D"},
            {"", "", ""},
        };
        const QByteArray bytes = core::csvText(rows);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.contains("Nome;Nato il;Ruolo\r\n"));
        QVERIFY(bytes.contains("\"ROSSI; MARIO\";;C\r\n"));
        // Each inner quote is doubled and the whole field is quoted, so "IL BOMBER" NERI is
        // written as """IL BOMBER"" NERI".
        QVERIFY(bytes.contains("\"\"\"IL BOMBER\"\" NERI\""));
        QCOMPARE(readCsv(bytes), rows);
    }

    // What a spreadsheet would run as a formula is written as text; numbers stay numbers.
    void formulasGetAnApostrophe_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("equals") << "=1+1" << QByteArray("'=1+1");
        QTest::newRow("plus") << "+39 333" << QByteArray("'+39 333");
        QTest::newRow("minus") << "-2+3" << QByteArray("'-2+3");
        QTest::newRow("at") << "@SUM(1)" << QByteArray("'@SUM(1)");
        QTest::newRow("tab") << "\t=1" << QByteArray("'\t=1");
        // The carriage return also makes the field quoted, so the apostrophe ends up inside the
        // quotes.
        QTest::newRow("carriage return") << "\r=1" << QByteArray("\"'\r=1\"");
        QTest::newRow("lone minus") << "-" << QByteArray("'-");
        // A minus followed by a number ("-12", or "-0,5" with a decimal comma) stays as written,
        // while "-2+3" and a lone "-" get the apostrophe.
        QTest::newRow("negative number") << "-12" << QByteArray("-12");
        QTest::newRow("negative decimal") << "-0,5" << QByteArray("-0,5");
        QTest::newRow("sign inside") << "A=B-C" << QByteArray("A=B-C");
    }
    void formulasGetAnApostrophe()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        // Each case is a single row of two cells, and the second cell "x" shows that the prefix
        // touches only the first field.
        QCOMPARE(core::csvText({{text, "x"}}), "\xEF\xBB\xBF" + written + ";x\r\n");
    }

    void writingLeavesAWholeFileOrNone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rosa.csv"));
        const QList<QStringList> rows{{"a", "b"}, {"1", "2"}};
        QCOMPARE(core::writeCsv(path, rows), QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(readCsv(file.readAll()), rows);

        // Into a folder that cannot be made: the reason, and no file, partial or whole.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        // A plain file named "file" makes the folder of "file/rosa.csv" impossible to create.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString error = core::writeCsv(dir.filePath(QStringLiteral("file/rosa.csv")), rows);
        QVERIFY2(error.startsWith(QStringLiteral("Impossibile scrivere")), qPrintable(error));
        // Only the blocker and the earlier good file are left: no partial or temporary file sits
        // beside them.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
                 (QStringList{"file", "rosa.csv"}));
    }
};

VELMORA_TEST(CsvTest)
#include "tst_csv.moc"

#include "app/Start.h"

#include "core/Dates.h"
#include "data/Backup.h"
#include "roster/Form1.h"

#include <QDateTime>
#include <QStatusBar>

namespace app {

// A backup that cannot be written must not keep the user from working: the reason stays in
// the status bar, where it is seen without a box to answer.
void startBackup(Form1 &window)
{
    // The day's first start copies the whole store: the window is on the screen first.
    afterFirstPaint(window, [&window] {
        const QString error = data::dailyBackup(QDateTime(core::today(), QTime::currentTime()));
        if (error.isEmpty())
            return;
        // After what the start may already have said there.
        QString said = window.statusBar()->currentMessage();
        if (!said.isEmpty())
            said += QLatin1Char(' ');
        window.statusBar()->showMessage(said + QStringLiteral("Backup automatico non riuscito: ") +
                                        error);
    });
}

} // namespace app

#include "convert/Run.h"

#include "convert/ConvertTexts.h"
#include "platform/Clock.h"
#include "platform/Locale.h"
#include "support/Files.h"

namespace convert {

bool Run(const Job& job, const std::set<TableId>& chosen, const std::string& logPath, Reporter& reporter) {
    const auto& texts = Texts();
    support::EraseFile(logPath);

    // Date and time each from a reading of their own.
    const std::string date = platform::ShortDateText(platform::Now());
    const std::string time = platform::LongTimeText(platform::Now());
    reporter.ShowState(-1, texts.importHeader + date + " " + time);
    reporter.ShowState(-1, texts.headerRule);
    bool allConverted = true;
    for (const TableStep& step : RunOrder()) {
        if (!chosen.contains(step.id)) continue;
        reporter.ShowState(-1, step.underWay);
        const Outcome outcome = step.convert(job, reporter);
        if (outcome != Outcome::Converted) allConverted = false;
        // A stop ends the run after the table it cut short.
        if (outcome == Outcome::Stopped) break;
        reporter.TableFinished(step.id);
    }
    reporter.ShowState(-1, texts.footerRule);
    reporter.ShowState(-1, texts.importEnded + platform::LongTimeText(platform::Now()));
    return allConverted;
}

} // namespace convert

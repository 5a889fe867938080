#pragma once
// The conversion's own Czech texts, in Windows-1250: its messages and the lines of
// the run's report.
#include <array>
#include <cstdint>
#include <string>

namespace convert {

struct ConvertTexts {
    std::string initFailed;     // message box when the target table cannot be bound
    std::string missingFieldsOf;  // "Tabulka " + table file + missingFields + names + "."
    std::string missingFields;
    std::string tableUnchanged;
    // fileWord + PATH + openElsewhere + the system's words + ").\n" + tableWord + NAME + openElsewhereEnd;
    // in the log: oldFileLine + NAME.EXT + openElsewhereLine.
    std::string fileWord;
    std::string openElsewhere;
    std::string openElsewhereEnd;
    std::string openElsewhereLine;
    std::string importHeader;   // "Import databáze " + date + " " + time
    std::string headerRule;     // 16 equals signs
    std::string underWayAdr;
    std::string underWayUsr;
    std::string underWayHdr;    // documents and their archive
    std::string underWayHst;    // movements and their archive
    std::string underWayUhr;
    std::string footerRule;     // 18 equals signs
    std::string importEnded;    // "Import ukončen " + time
    std::string doneFor;        // " - provedeno pro " + count + records
    std::string records;
    std::string noRecord;

    // A table left as it was, and why (log lines).
    std::string oldFileLine;       // " - soubor " + file + one of the two below
    std::string notFound;
    std::string cannotRead;
    std::string cannotOpenLine;    // " - tabulku " + file + cannotOpen
    std::string cannotOpen;
    std::string reasonLine;        // " - důvod: " + reason, the line after cannotOpen
    std::string missingFieldsLine; // " - tabulka " + file + missingFieldsOf + names
    std::string lacksFields;
    std::string indexFileWord;     // "Indexový soubor " + file + indexUnreadable + what (box)
    std::string indexUnreadable;
    std::string indexLine;         // " - index " + file + indexUnreadableLine + what
    std::string indexUnreadableLine;
    // An index whose key names no field to sort by: indexLine + file + keyless + one
    // of the two after it (a run), or of the two trial forms.
    std::string keyless;
    std::string keylessRemoved;
    std::string keylessMarksOnly;
    std::string keylessWouldRemove;
    std::string keylessWouldMarkOnly;
    std::string unreadRecords;     // " - " + count + one of the plural forms below
    std::string unreadOne, unreadFew, unreadMany;

    // A table put back (log lines and boxes).
    std::string restoredLine;      // " - tabulka " + NAME + restoredAs + ": " + reason
    std::string restoredAs;
    std::string stoppedByUser;     // the reason when the user stopped
    std::string untouchedLine;     // + NAME + untouched + the reason: stopped before the table changed
    std::string untouched;
    std::string writeFailed;       // the reason when the system gave none
    // Steps of the conversion named in a failure's reason, before the file's name.
    std::string stepTemplateCopy;
    std::string stepBackup;
    std::string stepFlush;
    std::string stepRestore;
    std::string stepJournal;
    std::string stepRemoveJournal;
    std::string stepCommit;
    std::string unknownError;      // an exception that carries no message (window and command line)
    std::string programFolder;     // + program folder + programFolderNotHeld (window and command line)
    std::string programFolderNotHeld;
    std::string conversionOf;      // "Tabulku " + NAME + failedBecause + reason
    std::string failedBecause;
    std::string stoppedBox;        // "Převod byl přerušen. Tabulka " + NAME + asBefore
    std::string tableWord;
    std::string asBefore;
    std::string runEnded;
    std::string backupIn;          // + folder
    std::string notRestoredLine;   // " - tabulku " + NAME + notRestored + reason
    std::string notRestored;
    std::string originalsIn;       // + folder
    std::string backupFailedLine;  // " - zálohu tabulky " + NAME + backupFailed + reason
    std::string backupFailedBox;   // the same, as a box: "Zálohu tabulky " + NAME + backupFailed + reason
    std::string backupFailed;

    // A log that cannot be started fresh: logWord + path + logNotStarted + reason +
    // ".\n" + runNotStarted (box).
    std::string logWord;
    std::string logNotStarted;
    std::string runNotStarted;
    // logWord + PATH + logWouldOverwrite + a kind + NAME + "." | logUnreadable + words + "." | logNotALog
    std::string logWouldOverwrite;
    std::string logOverOldFile;
    std::string logOverTableFile;
    std::string logOverTemplate;
    std::string logUnreadable;
    std::string logNotALog;
    // agendaFolder + PATH + isTemplatesFolder
    std::string agendaFolder;
    std::string isTemplatesFolder;

    // The run's last line when not every chosen table was converted.
    std::string importIncomplete;  // + time + notConverted + count
    std::string notConverted;
    std::string importStopped;     // + time + " - " + why
    std::string finishedBeforeStop;  // + NAME + finishedBeforeStopEnd: a stop after the table's commit
    std::string finishedBeforeStopEnd;

    // One run at a time per agenda, and tables that a run which died left under way.
    std::string agendaBusy;        // + agenda folder + agendaBusyEnd (box)
    std::string agendaBusyEnd;
    std::string lockFailed;        // + agenda folder + lockFileWord + file + cannotCreate + reason (box)
    std::string lockFileWord;
    std::string lockFolderWord;    // in place of lockFileWord + file: its folder could not be made
    std::string cannotCreate;
    std::string unfinishedRun;     // the put-back's reason in restoredLine, then " (" + backup folder + ")"
    std::string unfinishedBox;     // + tableWord + NAME + restoredAs + "." (box)
    std::string unfinishedBackupIn;  // + folder
    std::string unfinishedFailedBox;  // + NAME + notRestored + reason (box), then the lines below
    std::string partlyConverted;   // tableWord + NAME + partlyConverted + folder + journalIn + journal
    std::string journalIn;
    std::string agendaRefused;
    std::string savedFileMissing;  // + file
    std::string savedFileLine;     // + file + savedFileUnreadable + reason
    std::string savedFileUnreadable;
    std::string savedFileDiffers;  // savedFileLine + file + savedFileDiffers + savedFileHas + size + bytes
    std::string savedFileHas;      //   + journalSays + size, or + fingerprintDiffers
    std::string journalSays;
    std::string fingerprintDiffers;
    std::string bytes;             // " bajtů", after a size
    std::string journalWord;       // + journal + journalUnusable + what is wrong with it
    std::string journalUnusable;
    std::string journalDamaged;    // a journal cut short or with a line it cannot have
    std::string journalOfTable;    // + NAME + journalNamed + the journal's file name
    std::string journalNamed;
    std::string journalNamesFile;  // + file + journalNotOfTable + NAME + journalNotOfTableEnd
    std::string journalNotOfTable;
    std::string journalNotOfTableEnd;
    // A journal that cannot go once its table is finished or back:
    // journalLeftLine + journal + journalLeft + reason + journalLeftEnd.
    std::string journalLeftLine;
    std::string journalLeft;
    std::string journalLeftEnd;
    // Where a put-back moved the files it replaced: after the restored line
    // (movedAsideLine + folder) and in the box (movedAsideBox + folder).
    std::string movedAsideLine;
    std::string movedAsideBox;
    // A table whose files changed after the dead run: restoredLine + NAME +
    // changedNotRestored + files (log); changedBox + NAME + changedSince + files + ".\n"
    // + changedKept + folder + journalIn + journal + ".\n" + tableWord + NAME + changedWhatToDo.
    std::string changedNotRestored;
    std::string changedBox;
    std::string changedSince;
    std::string changedKept;
    std::string changedWhatToDo;
    std::string changedAt;         // ", změněn " + date and time, after a file's size
    // A table that still has a journal is not converted: journalStandsLine + NAME +
    // journalStands + journal.
    std::string journalStandsLine;
    std::string journalStands;
    // What keeps a put-back from working, found before the table changes.
    std::string tableFileIsLink;   // after the file's name
    std::string otherFileSystem;   // after the backup folder's name
    // Each table accounted for: inOldFile + count + records + ": " + the parts, each
    // a count and its reason (in the order of LeftOut), or noneLeftOut.
    std::string inOldFile;
    std::string noneLeftOut;
    std::array<std::string, 4> leftOutAs;

    // The agenda's history. One that cannot be used: historyUnusable + path +
    // historyUnusableBecause + the problem + historyGuardsNothing; one missing where
    // earlier runs left backups, or empty: historyMissing + path + historyMissingEnd
    // (or historyEmptyEnd) + historyStartsAnew.
    std::string stepHistory;
    std::string historyUnusable;
    std::string historyUnusableBecause;
    std::string historyGuardsNothing;
    std::string historyMissing;
    std::string historyMissingEnd;
    std::string historyEmptyEnd;
    std::string historyStartsAnew;
    std::string historyForeign;      // the problems
    std::string historyNewer;        // + the heading's "verze N"
    std::string historyLine;         // + number + historyLineDamaged
    std::string historyLineDamaged;
    std::string historyNotWritten;   // + historyRunStart, or historyTableOf + NAME; then ": " + reason
    std::string historyRunStart;
    std::string historyTableOf;
    std::string historyNotWithdrawn; // + NAME + ": " + reason
    // Records in their table already: repeatRecordsOf + old file + repeatAlreadyIn +
    // NAME + repeatByAppend (or repeatByOverwrite) + when + repeatRun + run start + ").",
    // then in the log one of the two after it.
    std::string repeatRecordsOf;
    std::string repeatAlreadyIn;
    std::string repeatByAppend;
    std::string repeatByOverwrite;
    std::string repeatRun;
    std::string repeatLeft;
    std::string repeatWouldLeave;
    std::string repeatCancelled;     // the run's last line's reason
    // Resuming: resumeOf + run start + resumeRemain + tables + " (" + way + ", " + deleted + ")".
    std::string resumeOf;
    std::string resumeRemain;
    std::string wayOverwrite;
    std::string wayAppend;
    std::string deletedLeftOut;
    std::string deletedKept;
    std::string nothingToResume;
    std::string resumeWithoutHistory;  // the run's last line's reason

    // The check of what was written: checkLine + count + checkAgrees, or
    // checkFailedLine + where; the reason of the failed table is checkFailed + where.
    std::string checkLine;
    std::string checkAgrees;
    std::string checkFailedLine;
    std::string checkFailed;
    std::string checkHeader;       // "hlavička " + file + checkHeaderSays + n + records + checkExpected + m
    std::string checkHeaderSays;
    std::string checkExpected;
    std::string checkFileHolds;    // ", soubor jich drží " + n
    std::string checkRecords;      // "záznamy " + first + checkTo + last + checkIn + file
    std::string checkMemo;         // "poznámky záznamů " + first + checkTo + last + checkIn + file
    std::string checkTo;
    std::string checkIn;
    std::string checkIndex;        // "klíč záznamu " + n + checkIn + file
    std::string checkUnreadable;   // file + checkUnreadable

    // A trial run: what a run would do, in the same words where it would say the same.
    std::string trialHeader;
    std::string wouldCopyTemplate;
    std::string wouldEmpty;
    std::string wouldAppend;       // + count + wouldAppendTo
    std::string wouldAppendTo;
    std::string wouldWrite;        // + count + records
    std::string wouldMend;         // " - " + count + wouldMendAs
    std::string wouldMendAs;
    std::string memoMissingLine;   // " - tabulka " + table file + memoMissing + memo file
    std::string memoMissing;
    std::string memoUnopened;      // memoMissingLine + table file + memoUnopened + reason
    std::string trialEnded;
    std::string trialIncomplete;
    // What would keep the real run from its first table, in a trial's report.
    std::string trialNotStarting;     // + the run's box on one line
    std::string trialAgendaBusy;      // + FOLDER + trialAgendaBusyEnd
    std::string trialAgendaBusyEnd;
    std::string trialFolderLine;      // + FOLDER + trialNotWritable + words + trialNotStartingEnd
    std::string trialNotWritable;
    std::string trialNotStartingEnd;
    std::string trialPutBack;         // + NAME + trialPutBackFrom + backup folder + "\)"
    std::string trialPutBackFrom;
    std::string trialCannotPutBack;   // + NAME + trialCannotPutBackWhy + reason + trialNotStartingEnd
    std::string trialCannotPutBackWhy;   // + notConverted + count

    // Values that did not fit their fields, in a run: mendedLine + count.
    std::string mendedLine;
    // Control totals, old beside new: what each counts, and the reason when they do
    // not agree: totalsDisagree + (totalField + FIELD + ", ") + what + totalInOld + old
    // + totalInTable + new, "; " between them, then totalsMore + the count of those
    // not named. A count with its sum: n + totalSumOf + sum + ")"; dates: n + " (" +
    // first + totalDateTo + last + ")".
    std::string totalRecords;
    std::string totalDeleted;
    std::string totalOtherMarks;
    std::string totalCount;
    std::string totalSum;
    std::string totalWhole;
    std::string totalUnfit;
    std::string totalElsewhere;    // after the unfit counts when they agree but not the records
    std::string totalNotNumbers;
    std::string totalDates;
    std::string totalFirstDate;
    std::string totalLastDate;
    std::string totalNotDates;
    std::string totalNoDate;
    std::string totalNotANumber;   // an old value that is no number, in place of its value
    std::string totalOutOfRange;
    std::string totalsDisagree;
    std::string totalField;
    std::string totalInOld;
    std::string totalInTable;
    std::string totalSumOf;
    std::string totalDateTo;
    std::string totalsMore;
    // The transfer protocol beside the run's backups: protocolLine + path (and
    // protocolCopyLine + path); one that cannot be written: protocolWord + path +
    // protocolNotWritten + reason (log line and box).
    std::string protocolLine;
    std::string protocolCopyLine;
    std::string protocolWord;
    std::string protocolNotWritten;
    // A copy the user names that would destroy a file: protocolWord + PATH + one of
    // logWouldOverwrite + kind + NAME + "." | logUnreadable + words + "." |
    // protocolNotAProtocol | protocolOverLog + log + "."; then "\n" + runNotStarted.
    std::string protocolNotAProtocol;
    std::string protocolOverLog;
};
const ConvertTexts& Texts();

// The line of a converter's count: the no-record line for 0, the done line for
// any other count.
std::string CountLine(std::int32_t count);

// A count as the log writes it: plain digits.
std::string Decimal(std::int64_t number);

} // namespace convert

namespace convert {

// The transfer protocol's own texts (the page's headings and words), in Windows-1250.
struct ProtocolTexts {
    std::string title;
    std::string lead;
    // The run.
    std::string agenda, noAgenda, targetDir, sourceDir, templateDir, way, overwrite, append, deleted,
        deletedLeftOut, deletedKept, start, end, result, program, programName, computer, user, backups, log,
        unknown, runLines;
    // The overview of the tables.
    std::string overview, tableColumn, oldFileColumn, writtenColumn, totalsColumn, outcomeColumn;
    // Each table.
    std::string tableHeading;  // + NAME + " – " + what it holds
    std::array<std::string, 7> tableWhat;  // by TableId
    std::string converted, notConverted, putBack, stopped, notReached;
    std::string oldFile, oldPath, size, bytes, changed, fingerprint, notTaken, notRead;
    std::string records, oldRecords, written, leftOut, noneLeftOut;
    std::string check, notChecked;
    std::string totals, totalsScope, fieldColumn, whatColumn, oldColumn, tableColumnNew, unfitColumn, agreesColumn,
        yes, no, tableTotals, totalsAgree, totalsAgreeWithUnfit, totalsDisagree, totalsNotMade;
    std::string unfit, unfitNone, unfitOfField, unfitCount, unfitListed, unfitOf, recordColumn, oldValueColumn,
        storedColumn, unfitLogged;
    std::string filesAfter, fileColumn, sizeColumn, fingerprintColumn, noFilesAfter;
    std::string backup, backupSaved, backupNothingSaved, backupNone;
    std::string tableLines;
    // The signatures at the end.
    std::string responsible, responsibleText, name, role, date, signature;
};
const ProtocolTexts& ProtocolWords();

} // namespace convert

#pragma once

#include <QString>
#include <QStringList>

// What an exam number stands for: its tables and windows.
struct CatalogueEntry
{
    int examNo;
    QString responseTable;
    QString keyTable;
    QString examCaption;
    QString wrongAnswerWindow;
    int reviewExamNo;
    QString reviewWindow;
};

namespace catalogue {

// 1, 2 or 3; nullptr for any other number.
const CatalogueEntry *entry(int examNo);
// 11, 22 or 33 to the exam they review; 0 for any other number.
int examOfReview(int reviewExamNo);

} // namespace catalogue

// Every statement and record source the program runs, held once. Exam 2 and 3
// texts are made from exam 1's by the same replacements the authors used.
namespace statements {

QString emptyDrawTable();             // "delete * from tblrandom;"
QString drawExamTable(int examNo);    // table "iis_exam1"
QString drawTable();                  // table "tblrandom"
QString findDrawn(qint64 id);         // "ID =17"
QString examRows(int examNo);         // exam window cursor iis
QString answerRequestTable();         // table "showans"
QString emptyAnswerRequest();         // "delete * from showans;"
QString answerRow(int examNo);        // show-answer window cursor
QString score(int examNo);            // score sheet
QString wrongAnswers(int examNo);     // wrong-answer windows
QString reset(int examNo);            // clears the ticks
QString reviewTable(int examNo);      // table "IIS_Exam11"
QString testInformation();            // table "Test Information"
QString scoreSheetDesignSource();     // table "IIS_Exam1"

// Narrows the score or wrong-answer statement to the questions of the
// current draw, so a bank larger than the draw scores only what was asked.
QString drawnOnly(const QString &statement, int examNo);

} // namespace statements

#include "data/catalogue.h"

namespace {
const CatalogueEntry kEntries[] = {
    {1, QStringLiteral("IIS_Exam1"), QStringLiteral("IIS_Exam11"), QStringLiteral("Exam #1"), QStringLiteral("Form41"), 11, QStringLiteral("Form11")},
    {2, QStringLiteral("IIS_Exam2"), QStringLiteral("IIS_Exam22"), QStringLiteral("Exam #2"), QStringLiteral("Form42"), 22, QStringLiteral("Form12")},
    {3, QStringLiteral("IIS_Exam3"), QStringLiteral("IIS_Exam33"), QStringLiteral("Exam #3"), QStringLiteral("Form43"), 33, QStringLiteral("Form13")},
};

// The lower-case names used by the draw, exam and show-answer texts.
QString forExam(QString text, int examNo)
{
    if (examNo == 2 || examNo == 3) {
        const QString n = QString::number(examNo);
        text.replace(QStringLiteral("iis_exam11"), QStringLiteral("iis_exam") + n + n);
        text.replace(QStringLiteral("iis_exam1"), QStringLiteral("iis_exam") + n);
    }
    return text;
}

// The score and wrong-answer texts: key table first, then the remaining
// response-table names, with a small "e".
QString forExamResults(QString text, int examNo)
{
    if (examNo == 2 || examNo == 3) {
        const QString n = QString::number(examNo);
        text.replace(QStringLiteral("IIS_Exam11"), QStringLiteral("IIS_exam") + n + n);
        text.replace(QStringLiteral("IIS_Exam1"), QStringLiteral("IIS_exam") + n);
    }
    return text;
}

const QString kScoreExam1 = QStringLiteral(
    "SELECT IIS_Exam1.ID, IIS_Exam1.correctanswer1,  IIS_Exam1.correctanswer2, IIS_Exam1.correctanswer3,  "
    "IIS_Exam1.correctanswer4, IIS_Exam1.question,  IIS_Exam1.answer1, IIS_Exam1.answer2, IIS_Exam1.answer3,  "
    "IIS_Exam1.answer4, IIS_Exam1.explanation  FROM IIS_Exam1 INNER JOIN IIS_Exam11  ON IIS_Exam1.ID = IIS_Exam11.ID  "
    "WHERE (([IIS_Exam1].[id]=[IIS_Exam11].[id]) AND  ([IIS_Exam1].[correctanswer1]<>[IIS_Exam11].[correctanswer1])  "
    "OR ([IIS_Exam1].[correctanswer2]<>[IIS_Exam11].[correctanswer2])  OR ([IIS_Exam1].[correctanswer3]<>[IIS_Exam11].[correctanswer3])  "
    "OR ([IIS_Exam1].[correctanswer4]<>[IIS_Exam11].[correctanswer4]));");

const QString kWrongExam1 = QStringLiteral(
    "SELECT IIS_Exam1.ID, IIS_Exam11.correctanswer1,  IIS_Exam11.correctanswer2, IIS_Exam11.correctanswer3,  "
    "IIS_Exam11.correctanswer4, IIS_Exam11.question,  IIS_Exam11.answer1, IIS_Exam11.answer2, IIS_Exam11.answer3,  "
    "IIS_Exam11.answer4, IIS_Exam11.explanation, IIS_Exam11.diagram1,  IIS_Exam1.correctanswer1, IIS_Exam1.correctanswer2,  "
    "IIS_Exam1.correctanswer3, IIS_Exam1.correctanswer4  FROM IIS_Exam1 INNER JOIN IIS_Exam11  ON IIS_Exam1.ID = IIS_Exam11.ID  "
    "WHERE (([IIS_Exam1].[id]=[IIS_Exam11].[id]) AND  ([IIS_Exam1].[correctanswer1]<>[IIS_Exam11].[correctanswer1])  "
    "OR ([IIS_Exam1].[correctanswer2]<>[IIS_Exam11].[correctanswer2])  OR ([IIS_Exam1].[correctanswer3]<>[IIS_Exam11].[correctanswer3])  "
    "OR ([IIS_Exam1].[correctanswer4]<>[IIS_Exam11].[correctanswer4]));");

const QString kResetExam1 = QStringLiteral(
    "UPDATE IIS_Exam1 SET IIS_Exam1.correctanswer1 = No,  IIS_Exam1.correctanswer2 = No,  "
    "IIS_Exam1.correctanswer3 = No,  IIS_Exam1.correctanswer4 = No;");
} // namespace

namespace catalogue {
const CatalogueEntry *entry(int examNo)
{
    for (const CatalogueEntry &e : kEntries)
        if (e.examNo == examNo)
            return &e;
    return nullptr;
}

int examOfReview(int reviewExamNo)
{
    for (const CatalogueEntry &e : kEntries)
        if (e.reviewExamNo == reviewExamNo)
            return e.examNo;
    return 0;
}
} // namespace catalogue

namespace statements {
QString emptyDrawTable() { return QStringLiteral("delete * from tblrandom;"); }
QString drawExamTable(int examNo) { return forExam(QStringLiteral("iis_exam1"), examNo); }
QString drawTable() { return QStringLiteral("tblrandom"); }
QString findDrawn(qint64 id) { return QStringLiteral("ID =") + QString::number(id); }
QString examRows(int examNo)
{
    return forExam(QStringLiteral("SELECT tblRandom.id, iis_exam1.* FROM iis_exam1 INNER JOIN tblRandom ON tblRandom.ID = iis_exam1.ID ;"), examNo);
}
QString answerRequestTable() { return QStringLiteral("showans"); }
QString emptyAnswerRequest() { return QStringLiteral("delete * from showans;"); }
QString answerRow(int examNo)
{
    return forExam(QStringLiteral("SELECT iis_exam11.* FROM iis_exam11 INNER JOIN showans ON iis_exam11.ID = showans.id;"), examNo);
}
QString score(int examNo) { return forExamResults(kScoreExam1, examNo); }
QString wrongAnswers(int examNo) { return forExamResults(kWrongExam1, examNo); }
QString reset(int examNo)
{
    QString text = kResetExam1;
    if (examNo == 2 || examNo == 3)
        text.replace(QStringLiteral("IIS_Exam1"), QStringLiteral("IIS_Exam") + QString::number(examNo));
    return text;
}
QString reviewTable(int examNo)
{
    const CatalogueEntry *e = catalogue::entry(examNo);
    return e ? e->keyTable : QString();
}
QString testInformation() { return QStringLiteral("Test Information"); }
QString scoreSheetDesignSource() { return QStringLiteral("IIS_Exam1"); }

QString drawnOnly(const QString &statement, int examNo)
{
    const QString response = examNo == 1 ? QStringLiteral("IIS_Exam1") : QStringLiteral("IIS_exam") + QString::number(examNo);
    QString text = statement;
    const qsizetype where = text.indexOf(QStringLiteral("  WHERE "));
    if (where < 0)
        return text;
    text.insert(where, QStringLiteral(" INNER JOIN tblrandom ON tblrandom.ID = %1.ID").arg(response));
    return text;
}
} // namespace statements

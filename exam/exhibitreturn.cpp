#include "exam/exhibitreturn.h"

#include "app/windows.h"

QList<ExhibitReturnTarget> ReturnFromExhibit(int gExamNo, int gAnswerExamNo)
{
    using T = ExhibitReturnTarget;
    QList<T> shown;
    if (gExamNo == 11)
        shown << T::Form11;
    if (gExamNo == 22)
        shown << T::Form12;
    if (gExamNo == 33)
        shown << T::Form13;
    // Each wrong-answer test has a fallback to the exam window that is only
    // tried when that test fails.
    for (int k = 1; k <= 3; ++k) {
        if (gAnswerExamNo == k)
            shown << (k == 1 ? T::Form41 : k == 2 ? T::Form42 : T::Form43);
        else if (gExamNo == k)
            shown << T::Form211;
    }
    return shown;
}

QString targetName(ExhibitReturnTarget target)
{
    switch (target) {
    case ExhibitReturnTarget::Form11: return QStringLiteral("Form11");
    case ExhibitReturnTarget::Form12: return QStringLiteral("Form12");
    case ExhibitReturnTarget::Form13: return QStringLiteral("Form13");
    case ExhibitReturnTarget::Form41: return QStringLiteral("Form41");
    case ExhibitReturnTarget::Form42: return QStringLiteral("Form42");
    case ExhibitReturnTarget::Form43: return QStringLiteral("Form43");
    case ExhibitReturnTarget::Form211: return QStringLiteral("Form211");
    }
    return QString();
}

WindowSlot *targetSlot(ExhibitReturnTarget target)
{
    Windows &w = windows();
    switch (target) {
    case ExhibitReturnTarget::Form11: return w.reviewFor(1);
    case ExhibitReturnTarget::Form12: return w.reviewFor(2);
    case ExhibitReturnTarget::Form13: return w.reviewFor(3);
    case ExhibitReturnTarget::Form41: return w.wrongFor(1);
    case ExhibitReturnTarget::Form42: return w.wrongFor(2);
    case ExhibitReturnTarget::Form43: return w.wrongFor(3);
    case ExhibitReturnTarget::Form211: return &w.form211;
    }
    return nullptr;
}

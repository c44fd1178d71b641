#pragma once

#include <QList>
#include <QString>

class WindowSlot;

// The windows the exhibit window can hand back to.
enum class ExhibitReturnTarget { Form11, Form12, Form13, Form41, Form42, Form43, Form211 };

// Which windows "Return" on the exhibit window shows again, from the exam in
// progress (gExamNo) and the wrong-answer window in use (gAnswerExamNo). The
// tests are made in a fixed order and every one that holds adds its window.
QList<ExhibitReturnTarget> ReturnFromExhibit(int gExamNo, int gAnswerExamNo);

QString targetName(ExhibitReturnTarget target);
// The target's slot; nullptr for a window the edition lacks.
WindowSlot *targetSlot(ExhibitReturnTarget target);

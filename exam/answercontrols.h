#pragma once

#include <QString>

class QButtonGroup;
class QCheckBox;
class QRadioButton;

// The four answer boxes of a question window: check boxes carry the ticks,
// option buttons stand in for them on single-answer questions.
struct AnswerControls
{
    QCheckBox *checks[4] = {};
    QRadioButton *options[4] = {};
    QButtonGroup *group = nullptr; // exclusive group of the options

    // A question window's four check boxes, four option buttons and their group.
    template<class Ui> static AnswerControls of(Ui *ui, QButtonGroup *group)
    {
        return {{ui->Check1, ui->Check2, ui->Check3, ui->Check4}, {ui->Option1, ui->Option2, ui->Option3, ui->Option4}, group};
    }
};

// Option buttons when the type is exactly "single_answer" (the option of the
// highest ticked answer selected, none when nothing is ticked), check boxes
// for any other type.
void ShowAnswerControls(const QString &questionType, const AnswerControls &controls);

// Choosing option k ticks check box k and clears the others, in order 1..4.
void chooseOption(int k, const AnswerControls &controls);

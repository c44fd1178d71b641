#include "exam/answercontrols.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>

void ShowAnswerControls(const QString &questionType, const AnswerControls &c)
{
    if (questionType != QLatin1String("single_answer")) {
        for (QRadioButton *o : c.options)
            o->hide();
        for (QCheckBox *b : c.checks)
            b->show();
        return;
    }
    // Unticked questions show no option selected, which an exclusive group
    // cannot express; lift exclusivity while setting them.
    const bool exclusive = c.group && c.group->exclusive();
    if (c.group)
        c.group->setExclusive(false);
    for (int k = 0; k < 4; ++k)
        c.options[k]->setChecked(false);
    for (int k = 3; k >= 0; --k) {
        if (c.checks[k]->isChecked()) {
            c.options[k]->setChecked(true);
            break;
        }
    }
    if (c.group)
        c.group->setExclusive(exclusive);
    for (QCheckBox *b : c.checks)
        b->hide();
    for (QRadioButton *o : c.options)
        o->show();
}

void chooseOption(int k, const AnswerControls &c)
{
    for (int i = 0; i < 4; ++i)
        c.checks[i]->setChecked(i == k - 1);
}

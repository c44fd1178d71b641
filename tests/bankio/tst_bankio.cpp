#include <QTest>
#include "bankio.h"
class TestBankio : public QObject { Q_OBJECT private slots: void smoke() {} };
QTEST_GUILESS_MAIN(TestBankio)
#include "tst_bankio.moc"

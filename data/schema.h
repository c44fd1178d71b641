#pragma once

#include <QString>
#include <QStringList>

// The tables an edition's database file holds, and the checks that tell a
// usable file from a broken one.
namespace schema {

enum class Edition { Full, Demo };

QStringList questionFields();       // ID .. diagram1, in stored order
QStringList testInformationFields(); // test_name .. number_of_questions
QStringList responseTables(Edition);
QStringList keyTables(Edition);
int questionCount(Edition);

// The rows of a response table that hold any tick; response tables carry a
// partial index "<table>.ticked" on it, so finding them never reads the bank.
QString tickedCondition();

// SQL that makes an empty file of the edition's shape.
QStringList createStatements(Edition);

// Every problem found in an existing file, in words; empty when it is usable.
QStringList check(const QString &fileName, Edition);

} // namespace schema

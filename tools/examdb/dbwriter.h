#pragma once

#include "bankio.h"
#include "data/schema.h"

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace examdb {

// A question as the banks carry it; the key goes into the key table, and the
// response table gets the same question unticked.
using QuestionRow = bankio::Question;

struct TestInformation
{
    QString testName, authorName, copyrightDate, description, disclaimer, numberOfQuestions;
};

// Writes a whole edition file: the schema, each exam's bank into its key
// table and (unticked) response table, and the exam's description. The file
// appears only when everything has been written: it is built beside the
// target and renamed over it at the end.
class DatabaseWriter
{
public:
    DatabaseWriter(const QString &fileName, schema::Edition edition);
    ~DatabaseWriter();
    DatabaseWriter(const DatabaseWriter &) = delete;
    DatabaseWriter &operator=(const DatabaseWriter &) = delete;

    void addQuestion(int examNo, const QuestionRow &q);
    void setTestInformation(const TestInformation &info);
    // Throws std::runtime_error; on failure nothing is left behind.
    void commit();

private:
    [[noreturn]] void fail(const QString &what);
    void finalizeInserts();
    QHash<QString, sqlite3_stmt *> m_inserts;
    QString m_target;
    QString m_temp;
    schema::Edition m_edition;
    sqlite3 *m_db = nullptr;
    bool m_done = false;
};

// A bank of made-up questions for tests and benchmarks.
QuestionRow generatedQuestion(int examNo, qint64 id, quint32 seed);
TestInformation defaultTestInformation(schema::Edition edition);
// otherExams >= 0 gives exams 2 and 3 that many questions instead.
void createGenerated(const QString &fileName, schema::Edition edition, qint64 questions, quint32 seed = 1, qint64 otherExams = -1);

} // namespace examdb

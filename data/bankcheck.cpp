#include "data/bankcheck.h"

#include "data/catalogue.h"
#include "data/examdatabase.h"
#include "data/sqldialect.h"

#include <optional>

using sqldialect::quoteName;

namespace bankcheck {

namespace {

// How many problems the candidate's message names; examdb lists them all.
constexpr int kProblemsInMessage = 3;

const QStringList &textFields()
{
    static const QStringList f{QStringLiteral("question_type"), QStringLiteral("question"), QStringLiteral("answer1"),
                               QStringLiteral("answer2"), QStringLiteral("answer3"), QStringLiteral("answer4"),
                               QStringLiteral("explanation"), QStringLiteral("diagram1")};
    return f;
}

QString tick(int k) { return QStringLiteral("correctanswer%1").arg(k); }

// A stored value as the problem names it: its SQL literal, cut short so a
// damaged field never floods the message.
QString literal(const QString &field) { return QStringLiteral("substr(quote(%1), 1, 24)").arg(field); }

QString idText(const QVariant &id) { return id.toString(); }

// One exam's tables as stored, and the rows a check looks at.
struct Tables
{
    QString response; // quoted stored names; empty when not used
    QString key;
    QString responseName; // as the catalogue names them, for messages
    QString keyName;
};

class Checker
{
public:
    Checker(ExamDatabase &db, const Limits &limits) : m_db(db), m_limits(limits) {}

    QStringList problems;

    // Tables and fields the use reads; false when any is missing, since the
    // row checks would only fail on it again.
    bool shape(const CatalogueEntry &exam, Use use)
    {
        const int before = int(problems.size());
        if (use == Use::Exam)
            fields(exam.responseTable, schema::questionFields());
        fields(exam.keyTable, schema::questionFields());
        if (use == Use::Exam) {
            if (m_db.hasTable(exam.responseTable)) {
                bool found = false;
                try {
                    found = hasIndex(exam.responseTable, QStringLiteral("primaryKey"));
                } catch (const DbError &) {
                }
                if (!found)
                    problems << QStringLiteral("the table \"%1\" has no index \"primaryKey\"").arg(exam.responseTable);
            }
            fields(QStringLiteral("tblrandom"), {QStringLiteral("sl_no"), QStringLiteral("ID")});
            if (fields(QStringLiteral("showans"), {QStringLiteral("id")})) {
                const QStringList f = m_db.fieldNames(QStringLiteral("showans"));
                if (f.size() < 2 || f.at(1).compare(QStringLiteral("id"), Qt::CaseInsensitive) != 0)
                    problems << QStringLiteral("the field at position 1 of \"showans\" is not \"id\"");
            }
        }
        return problems.size() == before;
    }

    // Row checks of one table; `where` narrows them ("" for every row).
    // The key's rules matter to scoring only: a review shows any key as it
    // is, so its author can see what is wrong with it.
    void rows(const QString &table, const QString &name, bool scoredKey, const QString &where)
    {
        // A sound bank is the usual case: one pass with every row rule at
        // once shows it, and only rows that break a rule are looked at rule
        // by rule, for the words.
        QStringList broken{badId(), badTicks(), badSize()};
        if (scoredKey)
            broken << badKey();
        if (!row(QStringLiteral("SELECT 1 FROM %1 %2 LIMIT 1").arg(table, also(where, broken.join(QStringLiteral(" OR ")))))) {
            duplicates(table, name, where);
            return;
        }
        if (!ids(table, name, where))
            return;
        const bool ticksOk = ticks(table, name, where);
        if (scoredKey && ticksOk)
            key(table, name, where);
        sizes(table, name, where);
    }

    // Both tables hold the same questions.
    void sameQuestions(const Tables &t)
    {
        for (int pass = 0; pass < 2; ++pass) {
            const QString &a = pass == 0 ? t.response : t.key;
            const QString &b = pass == 0 ? t.key : t.response;
            if (auto r = row(QStringLiteral("SELECT ID FROM %1 a WHERE NOT EXISTS (SELECT 1 FROM %2 b WHERE b.ID = a.ID) LIMIT 1").arg(a, b)))
                problems << QStringLiteral("the question %1 is in \"%2\" but not in \"%3\"")
                                .arg(idText(r->at(0)), pass == 0 ? t.responseName : t.keyName, pass == 0 ? t.keyName : t.responseName);
        }
    }

    // The usual case after a draw, in one statement: the draw names
    // `drawn` questions, each once, each in either table exactly once, and
    // (unless its rows were checked before) every row rule holds for them.
    // The draw is the table `draw`, or with `ids` set those IDs, not yet
    // stored. False sends the caller to the rule-by-rule checks for the
    // words.
    bool drawnSound(const Tables &t, const QString &draw, qint64 drawn, bool rowRules, const QList<qint64> *ids = nullptr)
    {
        const QString bad = rowRules ? QStringList{badId(QStringLiteral("r.")), badTicks(QStringLiteral("r.")), badSize(QStringLiteral("r.")),
                                                   badId(QStringLiteral("k.")), badTicks(QStringLiteral("k.")), badSize(QStringLiteral("k.")),
                                                   badKey(QStringLiteral("k."))}
                                           .join(QStringLiteral(" OR "))
                                     : QStringLiteral("0");
        const QString from = ids ? QStringLiteral("(SELECT value AS ID FROM json_each(?1))") : draw;
        // CROSS JOIN keeps the draw the outer loop, each question found
        // through the tables' indexes: the planner cannot tell how long a
        // bound list is and may otherwise walk the tables around it.
        Statement st(m_db.connection(),
                     QStringLiteral("SELECT (SELECT count(*) FROM %1), count(*), count(DISTINCT d.ID), coalesce(sum(%4), 0) "
                                    "FROM %1 d CROSS JOIN %2 r CROSS JOIN %3 k WHERE r.ID = d.ID AND k.ID = d.ID")
                         .arg(from, t.response, t.key, bad),
                     Statement::Reuse::Kept);
        if (ids)
            st.bind(1, sqldialect::idList(*ids));
        if (!st.step())
            return false;
        return st.column(0).toLongLong() == drawn && st.column(1).toLongLong() == drawn && st.column(2).toLongLong() == drawn
               && st.column(3).toLongLong() == 0;
    }

    std::optional<QVariantList> row(const QString &sql)
    {
        Statement st(m_db.connection(), sql);
        if (!st.step())
            return std::nullopt;
        QVariantList out;
        for (int i = 0; i < st.columnCount(); ++i)
            out << st.column(i);
        return out;
    }

private:
    // The table's own index list is read from the schema SQLite holds, with
    // no pass over sqlite_master.
    bool hasIndex(const QString &table, const QString &index)
    {
        const QString stored = m_db.tableName(table);
        Statement st(m_db.connection(), QStringLiteral("SELECT 1 FROM pragma_index_list(?1) WHERE name = ?2 COLLATE NOCASE"),
                     Statement::Reuse::Kept);
        st.bind(1, stored);
        st.bind(2, stored + QLatin1Char('.') + index);
        return st.step();
    }

    bool fields(const QString &table, const QStringList &need)
    {
        if (!m_db.hasTable(table)) {
            problems << QStringLiteral("the table \"%1\" is missing").arg(table);
            return false;
        }
        const QStringList have = m_db.fieldNames(table);
        bool ok = true;
        for (const QString &f : need) {
            if (!have.contains(f, Qt::CaseInsensitive)) {
                problems << QStringLiteral("the table \"%1\" has no field \"%2\"").arg(table, f);
                ok = false;
            }
        }
        return ok;
    }

    static QString also(const QString &where, const QString &condition)
    {
        return where.isEmpty() ? QStringLiteral("WHERE ") + condition : where + QStringLiteral(" AND (") + condition + QLatin1Char(')');
    }

    // Whole numbers, each once: the draw, the join with tblrandom and the
    // score all pair questions by ID.
    static QString badId(const QString &p = QString()) { return QStringLiteral("typeof(%1ID) <> 'integer'").arg(p); }

    bool ids(const QString &table, const QString &name, const QString &where)
    {
        if (auto r = row(QStringLiteral("SELECT ID IS NULL, %1 FROM %2 %3 LIMIT 1").arg(literal(QStringLiteral("ID")), table, also(where, badId())))) {
            problems << (r->at(0).toBool() ? QStringLiteral("\"%1\" holds a question without an ID").arg(name)
                                           : QStringLiteral("\"%1\" holds the ID %2, which is not a whole number").arg(name, r->at(1).toString()));
            return false;
        }
        return duplicates(table, name, where);
    }

    bool duplicates(const QString &table, const QString &name, const QString &where)
    {
        if (auto r = row(QStringLiteral("SELECT ID, count(*) FROM %1 %2 GROUP BY ID HAVING count(*) > 1 LIMIT 1").arg(table, where))) {
            problems << QStringLiteral("\"%1\" holds the ID %2 %3 times").arg(name, r->at(0).toString(), r->at(1).toString());
            return false;
        }
        return true;
    }

    // Yes/no fields hold 0 or 1: the score compares them with "<>", which
    // counts a NULL as never different and a "Yes" text as always different.
    static QString badTick(int k, const QString &p = QString()) { return QStringLiteral("(%1 IS NULL OR %1 NOT IN (0, 1))").arg(p + tick(k)); }
    static QString badTicks(const QString &p = QString())
    {
        QStringList bad;
        for (int k = 1; k <= 4; ++k)
            bad << badTick(k, p);
        return QLatin1Char('(') + bad.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }

    bool ticks(const QString &table, const QString &name, const QString &where)
    {
        QStringList select{QStringLiteral("ID")};
        for (int k = 1; k <= 4; ++k)
            select << badTick(k) << literal(tick(k));
        const auto r = row(QStringLiteral("SELECT %1 FROM %2 %3 LIMIT 1")
                               .arg(select.join(QStringLiteral(", ")), table, also(where, badTicks())));
        if (!r)
            return true;
        for (int k = 1; k <= 4; ++k) {
            if (r->at(2 * k - 1).toBool()) {
                problems << QStringLiteral("question %1 of \"%2\": the yes/no field \"%3\" holds %4, not 0 (No) or 1 (Yes)")
                                .arg(r->at(0).toString(), name, tick(k), r->at(2 * k).toString());
                break;
            }
        }
        return false;
    }

    // A key marks at least one answer right, exactly one for a single-answer
    // question, and never an answer the windows hide for having no text.
    static QString rightAnswers(const QString &p = QString())
    {
        return QStringLiteral("(%1correctanswer1 + %1correctanswer2 + %1correctanswer3 + %1correctanswer4)").arg(p);
    }
    static QString badKey(const QString &p = QString())
    {
        QStringList bad{rightAnswers(p) + QStringLiteral(" = 0"),
                        QStringLiteral("(%1question_type = 'single_answer' COLLATE BINARY AND %2 <> 1)").arg(p, rightAnswers(p))};
        for (int k = 1; k <= 4; ++k)
            bad << QStringLiteral("(%1 = 1 AND coalesce(%2answer%3, '') = '')").arg(p + tick(k), p).arg(k);
        return QLatin1Char('(') + bad.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }

    void key(const QString &table, const QString &name, const QString &where)
    {
        const QString right = rightAnswers();
        QStringList select{QStringLiteral("ID"), right, QStringLiteral("question_type = 'single_answer' COLLATE BINARY")};
        for (int k = 1; k <= 4; ++k)
            select << QStringLiteral("%1 = 1 AND coalesce(answer%2, '') = ''").arg(tick(k)).arg(k);
        const auto r = row(QStringLiteral("SELECT %1 FROM %2 %3 LIMIT 1").arg(select.join(QStringLiteral(", ")), table, also(where, badKey())));
        if (!r)
            return;
        const QString id = r->at(0).toString();
        const qint64 count = r->at(1).toLongLong();
        if (count == 0) {
            problems << QStringLiteral("question %1 of \"%2\" has no right answer in its key").arg(id, name);
        } else if (r->at(2).toBool() && count != 1) {
            problems << QStringLiteral("question %1 of \"%2\" is a single-answer question with %3 right answers in its key").arg(id, name).arg(count);
        } else {
            for (int k = 1; k <= 4; ++k)
                if (r->at(2 + k).toBool()) {
                    problems << QStringLiteral("question %1 of \"%2\": answer %3 is marked right but has no text").arg(id, name).arg(k);
                    break;
                }
        }
    }

    static QStringList lengths(const QString &p = QString())
    {
        QStringList out;
        for (const QString &f : textFields())
            out << QStringLiteral("coalesce(length(%1), 0)").arg(p + f);
        return out;
    }
    QString badSize(const QString &p = QString()) const
    {
        return QStringLiteral("max(%1) > %2").arg(lengths(p).join(QStringLiteral(", "))).arg(m_limits.maxFieldChars);
    }

    void sizes(const QString &table, const QString &name, const QString &where)
    {
        const auto r = row(QStringLiteral("SELECT ID, %1 FROM %2 %3 LIMIT 1").arg(lengths().join(QStringLiteral(", ")), table, also(where, badSize())));
        if (!r)
            return;
        for (int i = 0; i < textFields().size(); ++i) {
            const qint64 n = r->at(i + 1).toLongLong();
            if (n > m_limits.maxFieldChars) {
                problems << QStringLiteral("question %1 of \"%2\": the field \"%3\" holds %4 characters, more than the %5 a field may hold")
                                .arg(r->at(0).toString(), name, textFields().at(i))
                                .arg(n)
                                .arg(m_limits.maxFieldChars);
                break;
            }
        }
    }

    ExamDatabase &m_db;
    const Limits &m_limits;
};

Tables tablesOf(ExamDatabase &db, const CatalogueEntry &exam, Use use)
{
    Tables t;
    t.responseName = exam.responseTable;
    t.keyName = exam.keyTable;
    if (use == Use::Exam)
        t.response = quoteName(db.tableName(exam.responseTable));
    t.key = quoteName(db.tableName(exam.keyTable));
    return t;
}

bool larger(ExamDatabase &db, const QString &table, qint64 rows)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 LIMIT ?1)").arg(table), {rows + 1}).toLongLong() > rows;
}

[[noreturn]] void refuse(ExamDatabase &db, const QStringList &problems)
{
    QStringList shownProblems = problems.mid(0, kProblemsInMessage);
    if (problems.size() > kProblemsInMessage)
        shownProblems << QStringLiteral("%1 more").arg(problems.size() - kProblemsInMessage);
    throw DbError(DbError::Kind::Damaged, db.fileName(), shownProblems.join(QStringLiteral("; ")));
}

const CatalogueEntry &examOf(int examNo)
{
    const CatalogueEntry *exam = catalogue::entry(examNo);
    if (!exam)
        throw std::invalid_argument("bankcheck: no such exam");
    return *exam;
}

} // namespace

namespace {
QStringList problems(ExamDatabase &db, int examNo, Use use, const Limits &limits, Checked &checked)
{
    const CatalogueEntry &exam = examOf(examNo);
    Checker c(db, limits);
    if (!c.shape(exam, use))
        return c.problems;
    checked.shape = true;
    const Tables t = tablesOf(db, exam, use);
    const bool large = (use == Use::Exam && larger(db, t.response, limits.fullCheckRows)) || larger(db, t.key, limits.fullCheckRows);
    if (large)
        return c.problems; // the drawn rows are checked after the draw
    if (use == Use::Exam)
        c.rows(t.response, t.responseName, false, QString());
    c.rows(t.key, t.keyName, use == Use::Exam, QString());
    if (use == Use::Exam && c.problems.isEmpty())
        c.sameQuestions(t);
    checked.everyRow = c.problems.isEmpty();
    return c.problems;
}
} // namespace

QStringList problems(ExamDatabase &db, int examNo, Use use, const Limits &limits)
{
    Checked checked;
    return problems(db, examNo, use, limits, checked);
}

QStringList drawnProblems(ExamDatabase &db, int examNo, qint64 drawn, const Limits &limits, Checked before)
{
    const CatalogueEntry &exam = examOf(examNo);
    Checker c(db, limits);
    if (!before.shape && !c.shape(exam, Use::Exam))
        return c.problems;
    const Tables t = tablesOf(db, exam, Use::Exam);
    const QString draw = quoteName(db.tableName(QStringLiteral("tblrandom")));
    if (before.drawnRows) {
        // The rows of these very questions were checked before they were
        // stored, and the tables are as they were then: what is left is
        // that the draw holds them all.
        const qint64 rows = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(draw)).toLongLong();
        if (rows != drawn)
            c.problems << QStringLiteral("the draw stored %1 questions instead of %2").arg(rows).arg(drawn);
        return c.problems;
    }
    if (c.drawnSound(t, draw, drawn, !before.everyRow))
        return c.problems;
    const qint64 rows = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(draw)).toLongLong();
    if (rows != drawn) {
        c.problems << QStringLiteral("the draw stored %1 questions instead of %2").arg(rows).arg(drawn);
        return c.problems;
    }
    if (auto r = c.row(QStringLiteral("SELECT ID FROM %1 GROUP BY ID HAVING count(*) > 1 LIMIT 1").arg(draw))) {
        c.problems << QStringLiteral("the draw holds the question %1 more than once").arg(idText(r->at(0)));
        return c.problems;
    }
    // Each drawn question exactly once in either table.
    if (auto r = c.row(QStringLiteral("SELECT d.ID, (SELECT count(*) FROM %2 r WHERE r.ID = d.ID), (SELECT count(*) FROM %3 k WHERE k.ID = d.ID) "
                                      "FROM %1 d WHERE (SELECT count(*) FROM %2 r WHERE r.ID = d.ID) <> 1 "
                                      "OR (SELECT count(*) FROM %3 k WHERE k.ID = d.ID) <> 1 LIMIT 1")
                           .arg(draw, t.response, t.key))) {
        const qint64 inResponse = r->at(1).toLongLong();
        const QString table = inResponse != 1 ? t.responseName : t.keyName;
        const qint64 times = inResponse != 1 ? inResponse : r->at(2).toLongLong();
        c.problems << QStringLiteral("the drawn question %1 is in \"%2\" %3 times instead of once").arg(idText(r->at(0)), table).arg(times);
        return c.problems;
    }
    if (before.everyRow)
        return c.problems;
    const QString where = QStringLiteral("WHERE ID IN (SELECT ID FROM %1)").arg(draw);
    c.rows(t.response, t.responseName, false, where);
    c.rows(t.key, t.keyName, true, where);
    return c.problems;
}

bool rowsSound(ExamDatabase &db, int examNo, const QList<qint64> &ids, const Limits &limits, Checked before)
{
    const CatalogueEntry &exam = examOf(examNo);
    Checker c(db, limits);
    if (!before.shape && !c.shape(exam, Use::Exam))
        return false;
    bool sound = false;
    db.transaction([&] { sound = c.drawnSound(tablesOf(db, exam, Use::Exam), QString(), ids.size(), !before.everyRow, &ids); });
    return sound;
}

namespace {
// What a passed check is kept under on the connection: the exam's tables,
// the use and the limits it was checked for.
QString verdictKey(int examNo, Use use, const Limits &limits)
{
    const CatalogueEntry &exam = examOf(examNo);
    return QStringLiteral("bankcheck|%1|%2|%3|%4|%5")
        .arg(exam.responseTable, exam.keyTable)
        .arg(use == Use::Exam ? 'E' : 'R')
        .arg(limits.maxFieldChars)
        .arg(limits.fullCheckRows);
}

// A passed check as kept on the connection, and back.
QVariant toKept(const Checked &c) { return (c.shape ? 1 : 0) | (c.everyRow ? 2 : 0); }
Checked fromKept(const QVariant &v)
{
    const int bits = v.toInt();
    return Checked{(bits & 1) != 0, (bits & 2) != 0};
}
} // namespace

Checked require(ExamDatabase &db, int examNo, Use use, const Limits &limits)
{
    // A bank that passed is not checked again while the connection knows
    // its content has not changed since; one that failed is checked anew.
    // An exam's check covers everything a review's does. One read
    // transaction, so a verdict is kept for the file as the whole check saw
    // it.
    const QString key = verdictKey(examNo, use, limits);
    Checked checked;
    db.transaction([&] {
        QVariant kept = db.known(key);
        if (!kept.isValid() && use == Use::Review)
            kept = db.known(verdictKey(examNo, Use::Exam, limits));
        if (kept.isValid()) {
            checked = fromKept(kept);
            return;
        }
        const QStringList p = problems(db, examNo, use, limits, checked);
        if (!p.isEmpty())
            refuse(db, p);
        db.setKnown(key, toKept(checked));
    });
    return checked;
}

void requireDrawn(ExamDatabase &db, int examNo, qint64 drawn, const Limits &limits, Checked before)
{
    const QStringList p = drawnProblems(db, examNo, drawn, limits, before);
    if (!p.isEmpty())
        refuse(db, p);
}

QStringList checkFile(const QString &fileName, schema::Edition edition, const Limits &limits)
{
    QStringList out = schema::check(fileName, edition);
    ExamDatabase db;
    try {
        db = ExamDatabase::open(fileName);
    } catch (const DbError &) {
        return out; // schema::check has named it
    }
    Limits everyRow = limits;
    everyRow.fullCheckRows = std::numeric_limits<qint64>::max() - 1;
    try {
        for (int k = 1; k <= int(schema::responseTables(edition).size()); ++k) {
            const CatalogueEntry &exam = examOf(k);
            Checker c(db, everyRow);
            // Missing tables and fields are schema::check's to name.
            if (!c.shape(exam, Use::Exam))
                continue;
            const Tables t = tablesOf(db, exam, Use::Exam);
            c.rows(t.response, t.responseName, false, QString());
            c.rows(t.key, t.keyName, true, QString());
            out += c.problems;
        }
        if (db.hasTable(QStringLiteral("Test Information"))) {
            // The splash shows these fields before any exam starts.
            for (const QString &f : schema::testInformationFields()) {
                if (!db.fieldNames(QStringLiteral("Test Information")).contains(f, Qt::CaseInsensitive))
                    continue;
                const qint64 n = db.scalar(QStringLiteral("SELECT max(coalesce(length(%1), 0)) FROM \"Test Information\"").arg(quoteName(f))).toLongLong();
                if (n > limits.maxFieldChars)
                    out << QStringLiteral("the field \"%1\" of \"Test Information\" holds %2 characters, more than the %3 a field may hold")
                               .arg(f)
                               .arg(n)
                               .arg(limits.maxFieldChars);
            }
        }
    } catch (const DbError &e) {
        out << e.userMessage();
    }
    return out;
}

} // namespace bankcheck

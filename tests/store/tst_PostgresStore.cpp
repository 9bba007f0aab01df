#include "StoreCalls.h"
#include "doubles/TestStores.h"

#include <store/RowStream.h>
#include <store/postgres/PostgresEngine.h>

#include <QtTest>

#include <libpq-fe.h>

using namespace Qt::StringLiterals;
using namespace oVELDRA;
using doubles::TestStores;
using store::PostgresAddress;

namespace {

QString newUrl()
{
    static int made = 0;
    return TestStores::server().url(u"propio"_s + QString::number(++made));
}

Connection freshInputs()
{
    return createStore(newUrl(), Database::Inputs);
}

PGconn* handleOf(const Connection& connection)
{
    return dynamic_cast<store::PostgresEngine&>(engineOf(connection)).handle();
}

/// Breaks a connection as a server that goes away does.
void cutOff(const Connection& connection, const Connection& other)
{
    engineOf(other).run("SELECT pg_terminate_backend(" + QByteArray::number(PQbackendPID(handleOf(connection))) +
                        ", 5000)");
}

/// How the server would run a query.
QString explained(const Connection& connection, const QByteArray& query)
{
    store::RecordData plan(std::make_shared<store::ColumnKinds>(1, dialect::ColumnKind::Text));
    engineOf(connection).run("SET enable_seqscan TO off");
    engineOf(connection).prepare("EXPLAIN " + query)->query({}, plan);
    QStringList lines;
    for (qsizetype row = 0; row < plan.rows(); ++row) {
        lines << plan.variant(row, 0).toString();
    }
    return lines.join(u'\n');
}

/// What the server is asked for a statement of the dialect.
std::unique_ptr<dialect::Plan> planned(const Connection& connection, const QString& sql)
{
    auto plan = dialect::makePlan(sql, store::tablesOf(engineOf(connection)));
    engineOf(connection).printer().print(*plan);
    return plan;
}

} // namespace

/// What is so of the server's engine only.
class tst_PostgresStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(u"es_AR"_s)); }

    // --- where a database is --------------------------------------------------------------------------------------

    void addressesAreRead()
    {
        const PostgresAddress full =
            PostgresAddress::of(u"postgresql://puesto:s%40l@db.estudio:5433/aduana?schema=insumos"_s);
        QCOMPARE(full.host, u"db.estudio"_s);
        QCOMPARE(full.port, 5433);
        QCOMPARE(full.user, u"puesto"_s);
        QCOMPARE(full.password, u"s@l"_s);
        QCOMPARE(full.database, u"aduana"_s);
        QCOMPARE(full.schema, u"insumos"_s);
        const PostgresAddress socket =
            PostgresAddress::of(u"postgresql:///aduana?host=/run/con%20blanco&port=5&user=otro"_s);
        QCOMPARE(socket.host, u"/run/con blanco"_s);
        QCOMPARE(socket.port, 5);
        QCOMPARE(socket.user, u"otro"_s);
        QCOMPARE(socket.schema, u"public"_s);
    }

    void whatIsNoAddressIsRefused_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("no database") << u"postgresql://puesto@db"_s;
        QTest::newRow("no schema's name") << u"postgresql://puesto@db/aduana?schema="_s;
        QTest::newRow("a setting that is none") << u"postgresql://puesto@db/aduana?esquema=x"_s;
        QTest::newRow("no port") << u"postgresql:///aduana?port=x"_s;
    }

    void whatIsNoAddressIsRefused()
    {
        QFETCH(QString, url);
        QCOMPARE(errorOf([&] { static_cast<void>(connectStore(url)); }).number(), 5);
    }

    void aSchemaWithAnOddName()
    {
        const QString url = TestStores::server().url(u"El%20\"Ñandú\""_s);
        const Connection db = createStore(url, Database::Inputs);
        const auto burst = db->beginBurst();
        run(db, insertHeader(u"1"_s));
        burst->commit();
        QCOMPARE(countOf(connectStore(url), u"INTINS"_s), 1);
    }

    void aSchemaThatIsNotThere()
    {
        QCOMPARE(errorOf([] { static_cast<void>(connectStore(newUrl())); }).nativeNumber(), 3011);
    }

    void aServerThatIsNotThere()
    {
        const RuntimeError error =
            errorOf([] { static_cast<void>(connectStore(u"postgresql:///aduana?host=/no/hay"_s)); });
        QCOMPARE(error.number(), -2147467259);
        QCOMPARE(error.nativeNumber(), 3151);
        QVERIFY(error.description().contains(u"/no/hay"_s)); // the library's own words say more
    }

    void aDatabaseThatIsNotThere()
    {
        const QString url = newUrl().replace(u"/postgres?"_s, u"/otra?"_s);
        QCOMPARE(errorOf([&] { static_cast<void>(connectStore(url)); }).nativeNumber(), 3151);
    }

    // --- what the server is asked ---------------------------------------------------------------------------------

    void theTablesOrderIsHidden()
    {
        const Connection db = freshInputs();
        run(db, u"insert into CAT (CATNRO,CATDES) values ('A','uno')"_s);
        const auto row = open(db, u"select * from CAT"_s);
        QCOMPARE(errorOf([&] { static_cast<void>(row->value(u"oveldra_row")); }).number(), 3265);
        QCOMPARE(errorOf([&] { static_cast<void>(open(db, u"select oveldra_row from CAT"_s)); }).number(), -2147217904);
    }

    void textsAreFoundThroughTheIndex_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("index");
        QTest::newRow("key") << u"select * from PRD where CATNRO = 'á' and PRDNRO = 'b'"_s << u"PRD_KEY"_s;
        QTest::newRow("beginning") << u"select * from CAT where CATNRO like 'mot%'"_s << u"CAT_KEY"_s;
        QTest::newRow("declaration") << u"select * from INS where INTDCL = 'x'"_s << u"INS_IDX1"_s;
        QTest::newRow("text and whole number")
            << u"select * from DIP where EXTINT = 'x' and EXTSBT = 7"_s << u"DIP_IDX2"_s;
    }

    void textsAreFoundThroughTheIndex()
    {
        QFETCH(QString, sql);
        QFETCH(QString, index);
        const Connection db = freshInputs();
        const auto plan = planned(db, sql);
        QByteArray text = plan->texts[0].sql;
        for (size_t place = plan->texts[0].parameters.size(); place > 0; --place) {
            text.replace(QByteArray('$' + QByteArray::number(place)), "'7'");
        }
        const QString steps = explained(db, text);
        QVERIFY2(steps.contains(u"Index Cond"_s) && steps.contains(index), qPrintable(steps));
    }

    void whatTheServerHasNoWordsForIsWorkedOutHere_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("here");
        const auto row = [](const char* sql, bool here) { QTest::newRow(sql) << QString::fromUtf8(sql) << here; };
        row("select format(ARTITM,'000') as i from INS where INTDCL = 'D' order by ARTITM,ARTSBT", false);
        row("select distinct left(ARTNRO,2) as i from INS where left(INTDCL,1) = 'D'", false);
        row("select * from INS where ARTNRO + '.' + ARTNCM = 'x'", false);
        row("select count(*) as n from INS where ARTDSC > 0 and not (ARTITM in ('1',2) or ARTNRO is null)", false);
        row("select * from INS where ARTCAT - ARTDSC > 1", true);
        row("select * from INS where format(ARTITM,'000') = '001'", true);
        row("update INS set ARTDSC = ARTCAT where INTDCL = 'D'", true);
        row("delete from INS where ucase(ARTNRO) = 'X'", true);
        row("select distinct format(ARTITM,'000') as i from INS", true);
        row("select sum(ARTCAT * ARTPRE) as v from INS", true);
    }

    void whatTheServerHasNoWordsForIsWorkedOutHere()
    {
        QFETCH(QString, sql);
        QFETCH(bool, here);
        const Connection db = freshInputs();
        QCOMPARE(planned(db, sql)->here.has_value(), here);
        const RuntimeError error = errorOf([&] {
            if (sql.startsWith(u"select"_s)) {
                static_cast<void>(open(db, sql));
            } else {
                run(db, sql);
            }
        });
        QCOMPARE(error.number(), 0);
    }

    void onlyTheRowsThatTheKnownPartOfAConditionFindsAreFetched()
    {
        const Connection db = freshInputs();
        const auto plan = planned(db, u"delete from INS where INTDCL = 'D' and ucase(ARTNRO) = 'X'"_s);
        QVERIFY(plan->here);
        QVERIFY2(plan->texts[0].sql.contains("\"INTDCL\""), plan->texts[0].sql.constData());
        QVERIFY(plan->texts[0].sql.endsWith("FOR UPDATE"));
    }

    void onlyASingleRowIsNotSorted_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("sorted");
        QTest::newRow("whole key") << u"select * from PRD where CATNRO = 'a' and PRDNRO = 'b'"_s << false;
        QTest::newRow("whole key and more")
            << u"select * from PRD where PRDMUL > 0 and PRDNRO = 'b' and CATNRO = 'a'"_s << false;
        QTest::newRow("key of one column") << u"select * from INTINS where INTDCL = 'a'"_s << false;
        QTest::newRow("half a key") << u"select * from PRD where PRDNRO = 'b' and PRDNRO = 'c'"_s << true;
        QTest::newRow("one or the other") << u"select * from PRD where CATNRO = 'a' or PRDNRO = 'b'"_s << true;
        QTest::newRow("another comparison") << u"select * from INTINS where INTDCL > 'a'"_s << true;
        QTest::newRow("another column") << u"select * from INTINS where INTNRO = 'a'"_s << true;
        QTest::newRow("no constant") << u"select * from INTINS where INTDCL = INTNRO"_s << true;
        QTest::newRow("no key") << u"select * from INS where INTDCL = 'a'"_s << true;
        QTest::newRow("everything") << u"select * from CAT"_s << true;
    }

    void onlyASingleRowIsNotSorted()
    {
        QFETCH(QString, sql);
        QFETCH(bool, sorted);
        const QByteArray text = planned(freshInputs(), sql)->texts[0].sql;
        QVERIFY2(text.contains(" ORDER BY ") == sorted, text.constData());
    }

    void aNullCharacterIsRefusedWithoutHarm()
    {
        const Connection db = freshInputs();
        const QString text = u"a"_s + QChar(u'\0') + u"b"_s;
        const auto burst = db->beginBurst();
        run(db, insertHeader(u"1"_s));
        QVERIFY(errorOf([&] { run(db, insertHeader(text)); }).number() != 0);
        burst->commit();
        QCOMPARE(countOf(db, u"INTINS"_s), 1);
    }

    void tablesThatSomebodyElseMadeAreRead()
    {
        const Connection db = freshInputs();
        engineOf(db).run("CREATE TABLE \"ajena\" (\"Clave\" char(4), cuando timestamp, cuanto numeric(12,2), "
                         "cuantos bigint, forma point)");
        engineOf(db).run("INSERT INTO \"ajena\" VALUES ('ab', '2026-02-03 00:00', 12.30, 5000000000, '(1,2)')");
        const auto row = open(db, u"select * from AJENA where clave = 'AB' and cuanto = '12,3'"_s);
        QCOMPARE(row->recordCount(), 1);
        QCOMPARE(row->value(u"cuando"), QVariant(QDate(2026, 2, 3)));
        QCOMPARE(row->value(u"cuanto").toDouble(), 12.3);
        QCOMPARE(row->value(u"cuantos"), QVariant(qlonglong{5'000'000'000}));
        QCOMPARE(errorOf([&] { static_cast<void>(row->value(u"forma")); }).number(), 3265); // of no kind of ours
        QCOMPARE(run(db, u"update ajena set cuanto = cuanto + 1 where cuantos = 5000000000"_s), 1);
        QCOMPARE(one(db, u"select cuanto from ajena"_s, u"cuanto").toDouble(), 13.3);
    }

    // --- what breaks ----------------------------------------------------------------------------------------------

    void theStatementThatMeetsABrokenConnectionReportsItAndTheNextOneWorks()
    {
        const QString url = newUrl();
        const Connection db = createStore(url, Database::Inputs);
        const Connection other = connectStore(url);
        QCOMPARE(run(db, insertHeader(u"1"_s)), 1);
        QCOMPARE(countOf(db, u"INTINS"_s), 1);
        cutOff(db, other);
        const RuntimeError error = errorOf([&] { run(db, insertHeader(u"2"_s)); });
        QCOMPARE(error.number(), -2147467259);
        QCOMPARE(error.nativeNumber(), 3151);
        QCOMPARE(run(db, insertHeader(u"2"_s)), 1);
        QCOMPARE(countOf(db, u"INTINS"_s), 2);
        cutOff(db, other);
        bool ok = true;
        db->setSql(u"select * from INTINS"_s);
        QVERIFY(!db->openRecordset(ok));
        QVERIFY(!ok);
        QCOMPARE(db->lastError().nativeNumber(), 3151);
        QCOMPARE(countOf(db, u"INTINS"_s), 2);
    }

    void aBrokenBurstIsNoSuccessAndLeavesNothing()
    {
        const QString url = newUrl();
        const Connection db = createStore(url, Database::Inputs);
        const Connection other = connectStore(url);
        const auto burst = db->beginBurst();
        run(db, insertHeader(u"1"_s));
        cutOff(db, other);
        QCOMPARE(errorOf([&] { run(db, insertHeader(u"2"_s)); }).nativeNumber(), 3151);
        QCOMPARE(run(db, u"delete from INTINS where INTDCL = '2'"_s), 0); // the rules' own undo still runs
        QVERIFY(errorOf([&] { burst->commit(); }).number() != 0);
        QCOMPARE(countOf(other, u"INTINS"_s), 0);
        QCOMPARE(run(db, insertHeader(u"3"_s)), 1);
    }

    void aServerThatStaysAwayIsSaidEveryTime()
    {
        doubles::PostgresServer server;
        server.start();
        const Connection db = createStore(server.url(u"a"_s), Database::Inputs);
        run(db, insertHeader(u"1"_s));
        server.stopAtOnce();
        for (int attempt = 0; attempt < 3; ++attempt) {
            QCOMPARE(errorOf([&] { static_cast<void>(open(db, u"select * from INTINS"_s)); }).nativeNumber(), 3151);
        }
        server.start();
        QCOMPARE(countOf(db, u"INTINS"_s), 1);
    }

    void readOnlyHoldsOnTheServerToo()
    {
        const QString url = newUrl();
        static_cast<void>(createStore(url, Database::Inputs));
        const Connection db = connectStore(url, Access::ReadOnly);
        const Connection other = connectStore(url);
        QCOMPARE(errorOf([&] { engineOf(db).run("DELETE FROM \"CAT\""); }).nativeNumber(), 3027);
        cutOff(db, other);
        QCOMPARE(errorOf([&] { static_cast<void>(open(db, u"select * from CAT"_s)); }).nativeNumber(), 3151);
        QCOMPARE(errorOf([&] { engineOf(db).run("DELETE FROM \"CAT\""); }).nativeNumber(), 3027);
    }

    void whoeverWritesWithOtherProgramsWaitsForABurst()
    {
        const QString url = newUrl();
        const Connection db = createStore(url, Database::Inputs);
        const Connection other = connectStore(url);
        engineOf(other).run("SET lock_timeout TO '20ms'");
        const auto burst = db->beginBurst();
        run(db, insertHeader(u"1"_s));
        QCOMPARE(errorOf([&] { engineOf(other).run(R"(UPDATE "DIP" SET "ARTDCL" = 'x')"); }).nativeNumber(), 3218);
        burst->commit();
        engineOf(other).run(R"(UPDATE "DIP" SET "ARTDCL" = 'x')");
    }

    // --- whole tables ---------------------------------------------------------------------------------------------

    void twoStreamsAreReadInTurns()
    {
        const Connection db = freshInputs();
        {
            const auto burst = db->beginBurst();
            for (int i = 0; i < 4500; ++i) {
                run(db, insertHeader(QString::number(i)));
            }
            burst->commit();
        }
        store::EngineConnection& engine = engineOf(db);
        const dialect::Catalog tables = store::tablesOf(engine);
        const dialect::Table& headers = *tables.find(u"INTINS");
        const int number = headers.find(u"INTDCL");
        engine.beginSnapshot();
        int rows = 0;
        {
            store::RowStream first(engine, headers, {{number}, {number}});
            store::RowStream second(engine, headers, {{number}, {}});
            QString before;
            while (first.next()) {
                QVERIFY(second.next());
                QVERIFY(before < first.key(0).text);
                before = first.key(0).text;
                QCOMPARE(second.value(0).text, QString::number(rows++));
            }
            QVERIFY(!second.next());
        }
        engine.rollback();
        QCOMPARE(rows, 4500);
    }
};

QTEST_GUILESS_MAIN(tst_PostgresStore)
#include "tst_PostgresStore.moc"

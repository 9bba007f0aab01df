#include "RecordedConsole.h"

#include <oVELDRA/RuntimeError.h>

#include <QTest>

#include <oveldra-datos/CommandLine.h>
#include <oveldra-datos/HelpText.h>
#include <oveldra-datos/Program.h>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace oVELDRA;
using namespace oVELDRA::data;
using Wish = CommandLine::Wish;

namespace {

std::function<int(const Arguments&, Console&)> doesNothing()
{
    return [](const Arguments&, Console&) -> int { return Success; };
}

/// Two commands as the program's own are declared.
std::vector<Command> commands()
{
    return {{u"pesar"_s,
             u"Pesa dos cosas."_s,
             {u"UNA"_s, u"OTRA"_s},
             u"Compara dos cosas.\n"_s,
             {{u"base"_s, u"NOMBRE"_s,
               u"Cuál de las bases; un texto bastante más largo que lo que cabe en una sola línea de ochenta."_s},
              {u"con-tara"_s, {}, u"También la tara."_s},
              {u"una-opcion-de-nombre-larguisimo"_s, u"VALOR"_s, u"Sobra."_s}},
             doesNothing()},
            {u"nada"_s, u"No hace nada."_s, {}, u"Nada.\n"_s, {}, doesNothing()}};
}

} // namespace

/// What the program makes of its command line, and what it says of itself.
class tst_DatosCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void operandsAndOptionsInAnyOrder_data();
    void operandsAndOptionsInAnyOrder();
    void behindTwoDashesEverythingIsAnOperand();
    void aSingleDashIsAnOperand();
    void aValueMayBeginWithADash();
    void jsonBelongsToEveryCommandAndStandsAnywhere();
    void mistakesAreRefused_data();
    void mistakesAreRefused();
    void refusalsKnowWhetherJsonIsWanted();
    void helpWinsOverMistakes();
    void version();
    void helpNamesEverythingInLinesOfEightyCharacters();
    void programHelpSaysHowDatabasesAreNamed();
    void whatTheCommandAnswersIsTheExitCode();
    void errorsHaveTheirExitCodes_data();
    void errorsHaveTheirExitCodes();
    void errorsAreGivenAsJson();
    void aPasswordInAnAddressIsRefusedAndNotRepeated();

private:
    [[nodiscard]] CommandLine parse(const QStringList& arguments) const
    {
        return CommandLine::parse(arguments, m_commands);
    }

    std::vector<Command> m_commands = commands();
};

void tst_DatosCommandLine::operandsAndOptionsInAnyOrder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("options last") << QStringList{u"pesar"_s, u"a"_s, u"b"_s, u"--base"_s, u"ncm"_s, u"--con-tara"_s};
    QTest::newRow("options first") << QStringList{u"pesar"_s, u"--con-tara"_s, u"--base"_s, u"ncm"_s, u"a"_s, u"b"_s};
    QTest::newRow("between, with =") << QStringList{u"pesar"_s, u"a"_s, u"--base=ncm"_s, u"--con-tara"_s, u"b"_s};
}

void tst_DatosCommandLine::operandsAndOptionsInAnyOrder()
{
    QFETCH(const QStringList, arguments);
    const CommandLine line = parse(arguments);
    QCOMPARE(line.message, QString());
    QCOMPARE(line.wish, Wish::Run);
    QCOMPARE(line.command, m_commands.data());
    QCOMPARE(line.arguments.operands, QStringList({u"a"_s, u"b"_s}));
    QCOMPARE(line.arguments.options, (QMap<QString, QString>{{u"base"_s, u"ncm"_s}, {u"con-tara"_s, QString()}}));
    QVERIFY(line.arguments.has(u"con-tara"_s));
    QVERIFY(!line.json);
}

void tst_DatosCommandLine::behindTwoDashesEverythingIsAnOperand()
{
    const CommandLine line = parse({u"pesar"_s, u"--con-tara"_s, u"--"_s, u"--base"_s, u"--json"_s});
    QCOMPARE(line.wish, Wish::Run);
    QCOMPARE(line.arguments.operands, QStringList({u"--base"_s, u"--json"_s}));
    QVERIFY(!line.json);
    QCOMPARE(parse({u"pesar"_s, u"--"_s, u"--ayuda"_s, u"--"_s}).arguments.operands,
             QStringList({u"--ayuda"_s, u"--"_s}));
}

void tst_DatosCommandLine::aSingleDashIsAnOperand()
{
    QCOMPARE(parse({u"pesar"_s, u"-"_s, u"b"_s}).arguments.operands, QStringList({u"-"_s, u"b"_s}));
}

void tst_DatosCommandLine::aValueMayBeginWithADash()
{
    QCOMPARE(parse({u"pesar"_s, u"a"_s, u"b"_s, u"--base"_s, u"-5"_s}).arguments.options.value(u"base"_s), u"-5"_s);
    QCOMPARE(parse({u"pesar"_s, u"a"_s, u"b"_s, u"--base=--x=y"_s}).arguments.options.value(u"base"_s), u"--x=y"_s);
}

void tst_DatosCommandLine::jsonBelongsToEveryCommandAndStandsAnywhere()
{
    QCOMPARE(parse({u"nada"_s, u"--json"_s}).wish, Wish::Run);
    QVERIFY(parse({u"nada"_s, u"--json"_s}).json);
    QCOMPARE(parse({u"--json"_s, u"nada"_s}).wish, Wish::Run);
    QVERIFY(parse({u"--json"_s, u"nada"_s}).json);
}

void tst_DatosCommandLine::mistakesAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const auto row = [](const char* name, const QStringList& arguments, const QString& message) {
        QTest::newRow(name) << arguments << message;
    };
    row("nothing", {}, u"Falta el comando. Los comandos son: pesar, nada."_s);
    row("unknown command", {u"pesa"_s}, u"No existe el comando 'pesa'. Los comandos son: pesar, nada."_s);
    row("unknown option", {u"pesar"_s, u"--bases=x"_s}, u"Opción desconocida: --bases."_s);
    row("short option", {u"pesar"_s, u"-b"_s}, u"Opción desconocida: -b."_s);
    row("option before its command", {u"--con-tara"_s, u"pesar"_s},
        u"Opción desconocida: --con-tara (las opciones de un comando van detrás de su nombre)."_s);
    row("version behind a command", {u"nada"_s, u"--version"_s}, u"Opción desconocida: --version."_s);
    row("value missing at the end", {u"pesar"_s, u"a"_s, u"b"_s, u"--base"_s},
        u"Falta el valor de la opción --base: --base NOMBRE."_s);
    row("value missing before an option", {u"pesar"_s, u"--base"_s, u"--con-tara"_s},
        u"Falta el valor de la opción --base: --base NOMBRE."_s);
    row("value missing behind =", {u"pesar"_s, u"--base="_s}, u"Falta el valor de la opción --base: --base NOMBRE."_s);
    row("value of a flag", {u"pesar"_s, u"--con-tara=si"_s}, u"La opción --con-tara no lleva valor."_s);
    row("value of json", {u"nada"_s, u"--json=si"_s}, u"La opción --json no lleva valor."_s);
    row("repeated", {u"pesar"_s, u"--base=a"_s, u"--base"_s, u"b"_s}, u"La opción --base está repetida."_s);
    row("repeated flag", {u"pesar"_s, u"--con-tara"_s, u"--con-tara"_s}, u"La opción --con-tara está repetida."_s);
    row("json repeated", {u"--json"_s, u"nada"_s, u"--json"_s}, u"La opción --json está repetida."_s);
    row("no operand", {u"pesar"_s}, u"Faltan UNA y OTRA."_s);
    row("one operand", {u"pesar"_s, u"a"_s}, u"Falta OTRA."_s);
    row("empty operand", {u"pesar"_s, u"a"_s, QString(u""_s)}, u"OTRA está en blanco."_s);
    row("too many operands", {u"pesar"_s, u"a"_s, u"b"_s, u"c"_s},
        u"Argumento de más: 'c' (va solamente UNA y OTRA)."_s);
    row("too many operands of none", {u"nada"_s, u"c"_s}, u"Argumento de más: 'c'."_s);
}

void tst_DatosCommandLine::mistakesAreRefused()
{
    QFETCH(const QStringList, arguments);
    QFETCH(const QString, message);
    const CommandLine line = parse(arguments);
    QCOMPARE(line.message, message);
    QCOMPARE(line.wish, Wish::Refuse);

    RecordedConsole console;
    QCOMPARE(runProgram(line, m_commands, console), BadUsage);
    QCOMPARE(console.complaints().value(0), u"oveldra-datos: "_s + message);
    QVERIFY(console.complaints().value(1).startsWith(u"Uso: oveldra-datos "_s));
    QVERIFY(console.complaints().value(2).endsWith(u"--ayuda"_s));
    QCOMPARE(console.report() + console.written(), QString());
}

void tst_DatosCommandLine::refusalsKnowWhetherJsonIsWanted()
{
    const CommandLine line = parse({u"pesar"_s, u"--bases"_s, u"--json"_s});
    QCOMPARE(line.wish, Wish::Refuse);
    QVERIFY(line.json);
    RecordedConsole console(RecordedConsole::Format::Json);
    QCOMPARE(runProgram(line, m_commands, console), BadUsage);
    QCOMPARE(console.results().size(), 1);
    const QJsonObject error = console.results()[0][u"error"_s].toObject();
    QCOMPARE(error[u"exitCode"_s].toInt(), 2);
    QCOMPARE(error[u"text"_s].toString(), u"Opción desconocida: --bases."_s);
}

void tst_DatosCommandLine::helpWinsOverMistakes()
{
    for (const QString& word : {u"--ayuda"_s, u"--help"_s, u"-h"_s}) {
        QCOMPARE(parse({word}).wish, Wish::Help);
        QCOMPARE(parse({word}).command, nullptr);
        QCOMPARE(parse({u"pesar"_s, u"--bases"_s, word}).wish, Wish::Help);
        QCOMPARE(parse({u"pesar"_s, u"nada"_s, word}).command, m_commands.data());
        QCOMPARE(parse({word, u"nada"_s}).command, &m_commands[1]);
    }
    RecordedConsole console;
    QCOMPARE(runProgram(parse({u"--ayuda"_s, u"nada"_s}), m_commands, console), Success);
    QCOMPARE(console.written(), commandHelp(m_commands[1]));
}

void tst_DatosCommandLine::version()
{
    QCOMPARE(parse({u"--version"_s}).wish, Wish::Version);
    RecordedConsole console;
    QCOMPARE(runProgram(parse({u"--version"_s}), m_commands, console), Success);
    QVERIFY(console.written().startsWith(u"oveldra-datos "_s));
}

void tst_DatosCommandLine::helpNamesEverythingInLinesOfEightyCharacters()
{
    const QString help = commandHelp(m_commands[0]);
    QVERIFY2(help.startsWith(u"Uso: oveldra-datos pesar UNA OTRA [--base NOMBRE] [--con-tara]"_s), qPrintable(help));
    for (const QString& part :
         {u"Pesa dos cosas."_s, u"Compara dos cosas."_s, u"  --base NOMBRE    "_s, u"  --con-tara    "_s,
          u"  --una-opcion-de-nombre-larguisimo VALOR\n"_s, u"  --json    "_s, u"  --ayuda, --help    "_s}) {
        QVERIFY2(help.contains(part), qPrintable(part));
    }
    QVERIFY(help.simplified().contains(u"bastante más largo que lo que cabe en una sola línea de ochenta."_s));
    const QStringList lines = QString(help + programHelp(m_commands)).split(u'\n');
    for (const QString& line : lines) {
        QVERIFY2(line.size() <= 80, qPrintable(line));
        QVERIFY2(!line.endsWith(u' '), qPrintable(line));
    }
}

void tst_DatosCommandLine::programHelpSaysHowDatabasesAreNamed()
{
    const QString help = programHelp(m_commands);
    for (const QString& part : {u"\n  pesar  Pesa dos cosas.\n"_s, u"\n  nada   No hace nada.\n"_s, u"sqlite:ARCHIVO"_s,
                                u"postgresql://USUARIO@HOST:PUERTO/BASE?schema=NOMBRE"_s,
                                u"postgresql:///BASE?host=/CARPETA&port=N&user=USUARIO&schema=NOMBRE"_s, u"~/.pgpass"_s,
                                u"PGPASSWORD"_s, u"\n  0   "_s, u"\n  1   "_s, u"\n  2   "_s, u"\n  3   "_s}) {
        QVERIFY2(help.contains(part), qPrintable(part));
    }
}

void tst_DatosCommandLine::whatTheCommandAnswersIsTheExitCode()
{
    m_commands[1].run = [](const Arguments&, Console& console) {
        console.say(u"hay uno"_s);
        return Findings;
    };
    RecordedConsole console;
    QCOMPARE(runProgram(parse({u"nada"_s}), m_commands, console), Findings);
    QCOMPARE(console.report(), u"hay uno\n"_s);
    QCOMPARE(console.complaints(), QStringList());
}

void tst_DatosCommandLine::errorsHaveTheirExitCodes_data()
{
    using Thrower = std::function<void()>;
    QTest::addColumn<Thrower>("thrower");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("complaint");
    QTest::newRow("of the run") << Thrower([] { throw RuntimeError(13); }) << 3 << u"No coinciden los tipos"_s;
    QTest::newRow("of the call") << Thrower([] { throw BadUsageError(u"Días de más."_s); }) << 2 << u"Días de más."_s;
    QTest::newRow("of memory") << Thrower([] { throw std::bad_alloc(); }) << 3 << u"Memoria insuficiente"_s;
    QTest::newRow("of our own") << Thrower([] { throw std::logic_error("impossible"); }) << 3
                                << u"Error interno: impossible"_s;
}

void tst_DatosCommandLine::errorsHaveTheirExitCodes()
{
    QFETCH(const std::function<void()>, thrower);
    QFETCH(const int, code);
    QFETCH(const QString, complaint);
    m_commands[1].run = [&thrower](const Arguments&, Console&) -> int {
        thrower();
        return Success;
    };
    RecordedConsole console;
    QCOMPARE(runProgram(parse({u"nada"_s}), m_commands, console), code);
    QCOMPARE(console.complaints().value(0), u"oveldra-datos: "_s + complaint);
}

void tst_DatosCommandLine::errorsAreGivenAsJson()
{
    m_commands[1].run = [](const Arguments&, Console&) -> int {
        throw RuntimeError(-2147467259, u"ocupada"_s, {}, 3218);
    };
    RecordedConsole console(RecordedConsole::Format::Json);
    QCOMPARE(runProgram(parse({u"nada"_s, u"--json"_s}), m_commands, console), Failed);
    QCOMPARE(console.results().size(), 1);
    QCOMPARE(console.results()[0], (QJsonObject{{u"error"_s, QJsonObject{{u"number"_s, -2147467259},
                                                                         {u"native"_s, 3218},
                                                                         {u"text"_s, u"ocupada"_s},
                                                                         {u"exitCode"_s, 3}}}}));
    QCOMPARE(console.complaints(), QStringList{u"oveldra-datos: ocupada"_s});
}

void tst_DatosCommandLine::aPasswordInAnAddressIsRefusedAndNotRepeated()
{
    RecordedConsole console;
    const QString address = u"postgresql://oveldra:secreta@host/b?schema=s"_s;
    for (const QStringList& arguments :
         {QStringList{u"pesar"_s, u"a"_s, address}, QStringList{u"pesar"_s, u"a"_s, u"b"_s, u"--base"_s, address}}) {
        QCOMPARE(runProgram(parse(arguments), m_commands, console), BadUsage);
    }
    const QString complaints = console.complaints().join(u'\n');
    QCOMPARE(complaints.count(u"~/.pgpass"_s), 2);
    QVERIFY(!complaints.contains(u"secreta"_s));
    const CommandLine without = parse({u"pesar"_s, u"a"_s, u"postgresql://oveldra@host:5432/b?schema=s"_s});
    QCOMPARE(runProgram(without, m_commands, console), Success);
}

QTEST_GUILESS_MAIN(tst_DatosCommandLine)
#include "tst_DatosCommandLine.moc"

// What the companions are built from: no code of the application's window,
// screens, app core or library store may end up in lurra-share (which takes
// the capture flow and sheet) or lurra-safari (which takes neither). Every
// strong symbol an application library defines is looked for among the
// symbols each program defines (nm), so whatever such a library grows is
// covered without a list of names to keep.
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The symbols `file` defines; with `strongOnly`, only those of its own code
// (text, data, bss, read-only data), not the inline and template copies that
// every object using them carries.
QSet<QByteArray> definedSymbols(const QString &file, bool strongOnly, QString *error)
{
    QProcess nm;
    nm.start(u"nm"_s, {u"--defined-only"_s, u"-P"_s, file});
    if (!nm.waitForFinished(120000) || nm.exitStatus() != QProcess::NormalExit || nm.exitCode() != 0) {
        *error = u"nm could not read "_s + file + u": "_s + QString::fromLocal8Bit(nm.readAllStandardError());
        return {};
    }
    QSet<QByteArray> names;
    const QList<QByteArray> lines = nm.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() < 2 || line.endsWith(':'))
            continue;
        const char type = parts[1].isEmpty() ? '?' : parts[1].at(0);
        if (!strongOnly || type == 'T' || type == 'D' || type == 'B' || type == 'R')
            names.insert(parts[0]);
    }
    return names;
}

struct Rule
{
    QString program;
    QString target;
    QString archive;
};

// LURRA_LINK_RULES: "program@target@archive" entries joined by "|".
QList<Rule> rules()
{
    QList<Rule> out;
    const QStringList entries = qEnvironmentVariable("LURRA_LINK_RULES").split(u'|', Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        const QStringList parts = entry.split(u'@');
        if (parts.size() == 3)
            out.append({parts[0], parts[1], parts[2]});
    }
    return out;
}

} // namespace

class TestShareLinks : public QObject
{
    Q_OBJECT

    QHash<QString, QSet<QByteArray>> m_programs;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!rules().isEmpty(), "LURRA_LINK_RULES names no program");
        for (const Rule &rule : rules()) {
            if (m_programs.contains(rule.program))
                continue;
            QString error;
            m_programs.insert(rule.program, definedSymbols(rule.program, false, &error));
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
    }

    // The reading of the programs works: each holds its own code.
    void programsHoldTheirOwnCode_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("marker");
        for (const QString &program : m_programs.keys()) {
            const QString name = QFileInfo(program).fileName();
            QTest::newRow(qPrintable(name))
                << program
                << QByteArray(name == u"lurra-share"_s ? "19ShareViewController" : "25SafariWebExtensionHandler");
        }
    }
    void programsHoldTheirOwnCode()
    {
        QFETCH(QString, program);
        QFETCH(QByteArray, marker);
        const QSet<QByteArray> &symbols = m_programs[program];
        QVERIFY(std::any_of(symbols.begin(), symbols.end(), [&](const QByteArray &s) { return s.contains(marker); }));
        if (QFileInfo(program).fileName() == u"lurra-share"_s) {
            QVERIFY(std::any_of(symbols.begin(), symbols.end(),
                                [](const QByteArray &s) { return s.contains("11CaptureFlow"); }));
        }
    }

    void nothingOfTheApplication_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("archive");
        for (const Rule &rule : rules())
            QTest::newRow(qPrintable(QFileInfo(rule.program).fileName() + u" without "_s + rule.target))
                << rule.program << rule.archive;
    }
    void nothingOfTheApplication()
    {
        QFETCH(QString, program);
        QFETCH(QString, archive);
        QString error;
        const QSet<QByteArray> own = definedSymbols(archive, true, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList leaked;
        for (const QByteArray &symbol : own) {
            if (m_programs[program].contains(symbol))
                leaked.append(QString::fromLatin1(symbol));
        }
        leaked.sort();
        QVERIFY2(leaked.isEmpty(), qPrintable(leaked.mid(0, 12).join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestShareLinks)
#include "tst_share_links.moc"

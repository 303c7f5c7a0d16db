// Instantiates every type of one QML module of ours under
// QTest::failOnWarning: the views listed in the module's qmldir and the
// creatable C++ types of its type description. The module, its folder in the
// build tree and an optional table of cases come from the build
// (lurra_add_qml_load_test). A case gives the QML that creates a type (for
// types that need a view model or required properties) or the reason it is
// not created on its own.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

struct ModuleType
{
    QString name;
    bool singleton = false;
    bool creatable = true;
};

// The types of the module: "Name 1.0 File.qml" and "singleton Name 1.0 File.qml"
// lines of its qmldir, and the components of its .qmltypes that export a name
// under the module's URI.
QList<ModuleType> moduleTypes(const QString &dir, const QString &uri)
{
    QList<ModuleType> types;
    QFile qmldir(dir + QStringLiteral("/qmldir"));
    if (!qmldir.open(QIODevice::ReadOnly))
        return types;
    QString typeInfo;
    const QStringList lines = QString::fromUtf8(qmldir.readAll()).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QStringList words = raw.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() == 2 && words[0] == QLatin1String("typeinfo"))
            typeInfo = words[1];
        else if (words.size() == 4 && words[0] == QLatin1String("singleton")
                 && words[3].endsWith(QLatin1String(".qml")))
            types.append({words[1], true, true});
        else if (words.size() == 3 && words[2].endsWith(QLatin1String(".qml")))
            types.append({words[0], false, true});
    }
    if (typeInfo.isEmpty())
        return types;
    QFile file(dir + QLatin1Char('/') + typeInfo);
    if (!file.open(QIODevice::ReadOnly))
        return types;
    const QString text = QString::fromUtf8(file.readAll());
    const QRegularExpression exportRe(QStringLiteral("\"%1/(\\w+) [0-9.]+\"").arg(QRegularExpression::escape(uri)));
    qsizetype at = 0;
    while ((at = text.indexOf(QLatin1String("Component {"), at)) >= 0) {
        qsizetype depth = 0, end = at;
        for (; end < text.size(); ++end) {
            if (text[end] == QLatin1Char('{'))
                ++depth;
            else if (text[end] == QLatin1Char('}') && --depth == 0)
                break;
        }
        // Only the component's own lines, not those of its nested blocks.
        const QString block = text.mid(at, end - at);
        QString own;
        int level = 0;
        for (const QChar c : block) {
            if (c == QLatin1Char('{'))
                ++level;
            else if (c == QLatin1Char('}'))
                --level;
            else if (level == 1)
                own.append(c);
        }
        const auto match = exportRe.match(own);
        if (match.hasMatch()) {
            ModuleType type{match.captured(1)};
            type.singleton = own.contains(QLatin1String("isSingleton: true"));
            type.creatable = !own.contains(QLatin1String("isCreatable: false"));
            types.append(type);
        }
        at = end;
    }
    return types;
}

} // namespace

class QmlLoadTest : public QObject
{
    Q_OBJECT

    QJsonObject m_cases;

private Q_SLOTS:
    void initTestCase()
    {
        const QString path = QStringLiteral(LURRA_QML_CASES);
        if (!path.isEmpty()) {
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            QJsonParseError error;
            m_cases = QJsonDocument::fromJson(file.readAll(), &error).object();
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        }
    }

    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void loads_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("singleton");
        QTest::addColumn<bool>("creatable");
        const auto types = moduleTypes(QStringLiteral(LURRA_QML_DIR), QStringLiteral(LURRA_QML_URI));
        QVERIFY2(!types.isEmpty(), "the module lists no types: " LURRA_QML_DIR);
        for (const ModuleType &type : types)
            QTest::newRow(qPrintable(type.name)) << type.name << type.singleton << type.creatable;
        for (auto it = m_cases.begin(); it != m_cases.end(); ++it) {
            const bool known
                = std::any_of(types.begin(), types.end(), [&](const ModuleType &t) { return t.name == it.key(); });
            QVERIFY2(known, qPrintable(QStringLiteral("a case names no type of the module: ") + it.key()));
        }
    }

    void loads()
    {
        QFETCH(QString, type);
        QFETCH(bool, singleton);
        QFETCH(bool, creatable);

        const QJsonObject theCase = m_cases.value(type).toObject();
        if (theCase.contains(QLatin1String("skip")))
            QSKIP(qPrintable(theCase.value(QLatin1String("skip")).toString()));

        QString body = theCase.value(QLatin1String("qml")).toString();
        if (body.isEmpty()) {
            if (singleton)
                body = QStringLiteral("QtObject { readonly property var instance: %1 }").arg(type);
            else if (!creatable)
                QSKIP("not creatable from QML; its module's tests reach it through its owner");
            else
                body = type + QStringLiteral(" {}");
        }
        const QString imports = theCase.value(QLatin1String("imports")).toString();

        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(
            (QStringLiteral("import QtQuick\nimport " LURRA_QML_URI "\n") + imports + QLatin1Char('\n') + body)
                .toUtf8(),
            QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("load_%1.qml").arg(type))));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));

        // Hosted in a window so that items which need one (text metrics,
        // attached window properties) evaluate their bindings as on screen.
        std::unique_ptr<QQuickWindow> window;
        if (auto *item = qobject_cast<QQuickItem *>(object.get())) {
            window = std::make_unique<QQuickWindow>();
            item->setParentItem(window->contentItem());
        }
        QCoreApplication::processEvents();
        object.reset();
    }
};

QTEST_MAIN(QmlLoadTest)
#include "QmlLoadTest.moc"

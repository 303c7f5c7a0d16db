/*
 * Decodes the project-detail answer in two steps. A flat local struct first takes the keys in one
 * pass over the reader, because "saves" is a page here but a number in Project, so Project's own
 * field list cannot read it. The parts are then moved into a Project, the upNext list and the
 * page, with the save count worked out on the way.
 */
#include "api/Project.h"

namespace {

// The project-detail answer as it stands on the wire: the project's keys beside "upNext"
// and "saves" (the first page), and no save count of its own.
struct DetailAnswer
{
    QString id;
    QString name;
    QString tone;
    std::optional<QList<QString>> tones = {};
    std::optional<QString> due = {};
    std::optional<QDateTime> dueAt = {};
    std::optional<bool> urgent = {};
    std::optional<bool> overdue = {};
    std::optional<QString> hint = {};
    qint64 acted = 0;
    std::optional<double> pct = {};
    qint64 left = 0;
    std::optional<QString> role = {};
    std::optional<bool> shared = {};
    std::optional<QList<ProjectMember>> members = {};
    std::optional<QDateTime> createdAt = {};
    std::optional<QList<Save>> upNext = {};
    Page<Save> saves;

    static constexpr auto jsonFields()
    {
        using R = DetailAnswer;
        using json::field;
        // A key added to Project must also be added here and in the copy in fromReader, or detail
        // answers lose it.
        return std::tuple{
            field("id", &R::id),           field("name", &R::name),
            field("tone", &R::tone),       field("tones", &R::tones),
            field("due", &R::due),         field("dueAt", &R::dueAt),
            field("urgent", &R::urgent),   field("overdue", &R::overdue),
            field("hint", &R::hint),       field("acted", &R::acted),
            field("pct", &R::pct),         field("left", &R::left),
            field("role", &R::role),       field("shared", &R::shared),
            field("members", &R::members), field("createdAt", &R::createdAt),
            field("upNext", &R::upNext),   field("saves", &R::saves),
        };
    }
};

} // namespace

ProjectDetail ProjectDetail::fromReader(JSONReader &r)
{
    DetailAnswer answer = json::Coder<DetailAnswer>::read(r);
    qint64 saves = 0;
    // With acted 3 and left 4 the project gets 7 saves. The builtin returns true when the sum does
    // not fit a qint64; the answer is then refused, since plain signed overflow would be
    // undefined.
    if (__builtin_add_overflow(answer.acted, answer.left, &saves))
        throw DecodingError(QStringLiteral("acted + left out of range"), QStringLiteral("left"));
    // The initialisers must keep the order in which Project declares its fields. upNext and saves
    // stay in the answer for the return below.
    Project project{
        .id = std::move(answer.id),
        .name = std::move(answer.name),
        .tone = std::move(answer.tone),
        .tones = std::move(answer.tones),
        .due = std::move(answer.due),
        .dueAt = std::move(answer.dueAt),
        .urgent = answer.urgent,
        .overdue = answer.overdue,
        .hint = std::move(answer.hint),
        .saves = saves,
        .acted = answer.acted,
        .pct = answer.pct,
        .left = answer.left,
        .role = std::move(answer.role),
        .shared = answer.shared,
        .members = std::move(answer.members),
        .createdAt = std::move(answer.createdAt),
    };
    return ProjectDetail{
        .project = std::move(project),
        .upNext = std::move(answer.upNext).value_or(QList<Save>()),
        .page = std::move(answer.saves),
    };
}

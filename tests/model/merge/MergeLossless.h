#pragma once

#include "model/Family.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/TreeDump.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>

// Compares what two records of one person said before a merge with what the kept one says
// after it, through the tree dump. Lines name records by list position, which a merge
// shifts, so each line is put in a stable form: persons by identity (the merged one as the
// kept one), partnerships by their partners, and positions inside a record dropped.
namespace tuvo::test {

class StableDump {
public:
    // merged: the person that will be merged into kept (nullptr after the merge).
    StableDump(const TFamTree& tree, const TIndividual* kept, const TIndividual* merged)
        : m_kept(kept), m_merged(merged)
    {
        int i = 0;
        for (const TIndividual* p : *tree.INDIviduals)
            m_labels.insert(QStringLiteral("INDI#%1").arg(++i), person(p));
        i = 0;
        for (const TFamily* f : *tree.FAMilies)
            m_labels.insert(QStringLiteral("FAM#%1").arg(++i), family(f));
        m_dump = DumpTree(tree);
    }

    // The stable lines about a person and its partnerships.
    QSet<QString> linesOf(const TIndividual* who) const
    {
        QSet<QString> owners{person(who)};
        for (int i = 0; i < who->MarriageCount(); ++i)
            owners.insert(family(who->GetMarriage(i)));
        QSet<QString> result;
        static const QRegularExpression key(QStringLiteral("^(INDI|FAM)#\\d+"));
        for (const QString& line : m_dump) {
            const QRegularExpressionMatch m = key.match(line);
            if (!m.hasMatch() || !owners.contains(m_labels.value(m.captured(0))))
                continue;
            if (line.contains(QLatin1String(" CHAN: ")))
                continue; // stamps
            const QString kept = stable(line);
            // A name's text is made of its pieces, which are compared one by one: a kept
            // name that takes a prefix has another text.
            if (kept.contains(QLatin1String(".NAME TEXT: ")))
                continue;
            result.insert(kept);
        }
        return result;
    }

private:
    const TIndividual* m_kept;
    const TIndividual* m_merged;
    QHash<QString, QString> m_labels;
    QStringList m_dump;

    QString person(const TIndividual* p) const
    {
        return QStringLiteral("P%1").arg(quintptr(p == m_merged ? m_kept : p), 0, 16);
    }
    QString family(const TFamily* f) const
    {
        QStringList partners{f->Husband ? person(f->Husband) : QStringLiteral("-"),
                             f->Wife ? person(f->Wife) : QStringLiteral("-")};
        partners.sort();
        return QStringLiteral("F(") + partners.join(u'+') + u')';
    }
    QString stable(QString line) const
    {
        static const QRegularExpression keys(QStringLiteral("(INDI|FAM)#\\d+"));
        static const QRegularExpression positions(QStringLiteral("#\\d+"));
        QString out;
        qsizetype last = 0;
        for (auto it = keys.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += line.mid(last, m.capturedStart() - last) + m_labels.value(m.captured(0), m.captured(0));
            last = m.capturedEnd();
        }
        out += line.mid(last);
        return out.remove(positions);
    }
};

// The lines of the merged person (and its partnerships) before the merge that the kept
// person (with its partnerships) lacks afterwards and whose value no report line names.
inline QStringList LostLines(const QSet<QString>& mergedBefore, const QSet<QString>& keptAfter,
                             const QStringList& report)
{
    QStringList lost;
    for (const QString& line : mergedBefore) {
        if (keptAfter.contains(line))
            continue;
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        const QString value = colon < 0 ? QString() : line.mid(colon + 2);
        const bool reported = !value.isEmpty()
            && std::any_of(report.begin(), report.end(), [&](const QString& r) { return r.contains(value); });
        if (!reported)
            lost.append(line);
    }
    lost.sort();
    return lost;
}

} // namespace tuvo::test

#pragma once

#include <QString>

#include <memory>

namespace tuvo {

class TParserObjects;
class TParserTree;

// The object output formulas address as "TUVO": it offers TUVO.GENERATIONNAME(n), the name
// of the n-th generation of ancestors (n > 0) or descendants (n < 0) of the proband (0).
class TTuvoObject {
public:
    static std::unique_ptr<TParserObjects> getProperties();
    // Answers TUVO.GENERATIONNAME; any other function is left alone.
    void PerformMethod(TParserTree& node) const;
    QString GetInfo(const QString&) const { return QString(); }
    int GetInfoCount(const QString&) const { return 0; }
};

// It holds nothing, so one constant object serves every output.
inline constexpr TTuvoObject TuvoObject{};

// The generation's name in the user's language.
QString GenerationName(int n);

} // namespace tuvo

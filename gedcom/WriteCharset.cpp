/*
 * Encodes text as ANSEL or Windows-1252 and reports loss: ANSEL by decoding the bytes again and
 * comparing, Windows-1252 by the encoder's own result.
 */
#include "gedcom/WriteCharset.h"

#include "gedcom/CharacterSets.h"
#include "platform/CodePages.h"

#include <QString>
#include <QVarLengthArray>

namespace tuvo {

namespace {

bool anselReadsBack(QStringView text, const QByteArray& bytes)
{
    QVarLengthArray<char16_t, 512> decoded(qsizetype(DecodedCapacity(size_t(bytes.size()))));
    const size_t length =
        ANSELToUnicode(std::string_view(bytes.constData(), size_t(bytes.size())), decoded.data());
    const QStringView back(decoded.data(), qsizetype(length));
    if (back == text)
        return true;
    // Reached only when the exact comparison fails; in NFC, "e" plus U+0301 equals U+00E9.
    return back.toString().normalized(QString::NormalizationForm_C)
           == text.toString().normalized(QString::NormalizationForm_C);
}

} // namespace

bool encodeWriteText(TCharacterSet code, QStringView text, QByteArray& out)
{
    if (code == ANSEL) {
        out = ANSELencode(text);
        return anselReadsBack(text, out);
    }
    // Every code but ANSEL lands here, UTF8 too, so callers handle UTF8 themselves, as putText
    // does.
    codepages::EncodeResult result = codepages::encode(CodePage::Windows1252, text);
    out = std::move(result.bytes);
    return result.ok();
}

} // namespace tuvo

#pragma once

#include "layout/pdf/PrintPDF.h"

// The lines of one drawing operation, collected before they join the page, so that an
// operation with a number that is not finite can be dropped whole.
namespace tuvo {

class TPrintPDF::Op {
public:
    Op& num(double value)
    {
        finite = finite && pdfNumberIsFinite(value);
        AppendFloatToPDF(text, value);
        text.append(' ');
        return *this;
    }
    Op& color(TColor value)
    {
        text.append(ColorToPDF(value));
        text.append(' ');
        return *this;
    }
    Op& token(QByteArrayView value)
    {
        text.append(value);
        text.append(' ');
        return *this;
    }
    // The operator ends the line.
    Op& op(const char* name)
    {
        text.append(name);
        text.append("\r\n");
        return *this;
    }

    QByteArray text;
    bool finite = true;
};

} // namespace tuvo

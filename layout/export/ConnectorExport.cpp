#include "layout/export/ConnectorExport.h"

#include "layout/contents/ConnectorRep.h"
#include "layout/export/ExportText.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/CSS.h"
#include "layout/template/RenderSettings.h"

#include <QIODevice>

namespace tuvo {

namespace {

constexpr float kPointsPerMm = float(72 / 25.4);
constexpr double kCircleRadiusMm = 2;

class PdfConnectorSink final : public ConnectorPathSink {
public:
    PdfConnectorSink(TPrintPDF& pdf, const TConnectorRep& rep) : pdf_(pdf), rep_(rep) {}

    void segment(const TConnectorPoint& from, const TConnectorPoint& to) override
    {
        pdf_.DrawLine(pt(from.x), pt(from.y), pt(to.x), pt(to.y), rep_.color);
    }
    void corner(const TConnectorPoint&, const TConnectorPoint& p, const TConnectorPoint&,
                const TArcEnds& ends) override
    {
        // Control points halfway between each end and the corner.
        pdf_.DrawArc(pt(ends.stop.x), pt(ends.stop.y), pt(ends.restart.x), pt(ends.restart.y),
                     pt((ends.stop.x + p.x) / 2), pt((ends.stop.y + p.y) / 2), pt((ends.restart.x + p.x) / 2),
                     pt((ends.restart.y + p.y) / 2), rep_.color);
    }
    void crossLinkEnd(const TConnectorPoint& end, double angle) override
    {
        pdf_.DrawCircle(pt(end.x), pt(end.y), pt(kCircleRadiusMm), rep_.color);
        if (!rep_.infostr.isEmpty())
            pdf_.TextOut(pt(end.x - 0.8), pt(end.y + 1), rep_.infostr, rep_.color);
        for (const TArrowStroke& stroke : ArrowHead(end, angle))
            segment(stroke.from, stroke.to);
    }

private:
    static float pt(double mm) { return float(mm) * kPointsPerMm; }
    TPrintPDF& pdf_;
    const TConnectorRep& rep_;
};

class SvgConnectorSink final : public ConnectorPathSink {
public:
    explicit SvgConnectorSink(const TConnectorRep& rep) : rep_(rep) {}

    void segment(const TConnectorPoint& from, const TConnectorPoint& to) override
    {
        moveTo(from);
        path_ += "L " + point(to);
        at_ = to;
    }
    void corner(const TConnectorPoint& previous, const TConnectorPoint& p, const TConnectorPoint& next,
                const TArcEnds& ends) override
    {
        moveTo(ends.stop);
        const QByteArray r = SvgNumber(ends.radius);
        path_ += "A " + r + ' ' + r + " 0 0 " + QByteArray::number(SweepFlag(previous, p, next)) + ' '
                 + point(ends.restart);
        at_ = ends.restart;
    }
    void crossLinkEnd(const TConnectorPoint& end, double angle) override
    {
        const QByteArray colour = '#' + ColorToHtml(rep_.color).toLatin1();
        ends_ += "<circle cx=\"" + SvgNumber(end.x) + "\" cy=\"" + SvgNumber(end.y) + "\" r=\""
                 + SvgNumber(kCircleRadiusMm) + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\""
                 + width_ + "\" />\r\n";
        if (!rep_.infostr.isEmpty())
            ends_ += "<text x=\"" + SvgNumber(end.x) + "\" y=\"" + SvgNumber(end.y + 1)
                     + "\" text-anchor=\"middle\" font-family=\"'Arial'\" font-size=\"9pt\" fill=\"" + colour
                     + "\">" + EncodeHTMLentities(rep_.infostr) + "</text>\r\n";
        for (const TArrowStroke& stroke : ArrowHead(end, angle)) {
            ends_ += "<line x1=\"" + SvgNumber(stroke.from.x) + "\" y1=\"" + SvgNumber(stroke.from.y)
                     + "\" x2=\"" + SvgNumber(stroke.to.x) + "\" y2=\"" + SvgNumber(stroke.to.y)
                     + "\" stroke=\"" + colour + "\" stroke-width=\"" + width_ + "\" />\r\n";
        }
    }

    QByteArray path_;
    QByteArray ends_;
    QByteArray width_;

private:
    static QByteArray point(const TConnectorPoint& p) { return SvgNumber(p.x) + ' ' + SvgNumber(p.y) + ' '; }
    void moveTo(const TConnectorPoint& p)
    {
        if (!started_ || std::abs(p.x - at_.x) > 1e-9 || std::abs(p.y - at_.y) > 1e-9)
            path_ += "M " + point(p);
        started_ = true;
        at_ = p;
    }
    const TConnectorRep& rep_;
    bool started_ = false;
    TConnectorPoint at_;
};

} // namespace

void RenderConnectorPDF(const TRenderConnector& style, TPrintPDF& pdf, const TConnectorRep& Rep)
{
    if (Rep.pointlist.empty())
        return;
    pdf.LineWidth = float(style.linewidth / 10.0) * kPointsPerMm;
    const TPDFFont before = pdf.Font;
    pdf.Font = TPDFFont{QStringLiteral("Arial"), 0, 9};
    PdfConnectorSink sink(pdf, Rep);
    WalkConnector(style, Rep, sink);
    pdf.Font = before;
}

void RenderConnectorSVG(const TRenderConnector& style, QIODevice& out, const TConnectorRep& Rep)
{
    if (Rep.pointlist.empty())
        return;
    SvgConnectorSink sink(Rep);
    sink.width_ = SvgNumber(style.linewidth / 10.0);
    WalkConnector(style, Rep, sink);
    if (!sink.path_.isEmpty())
        out.write("<path fill=\"none\" stroke=\"#" + ColorToHtml(Rep.color).toLatin1() + "\" stroke-width=\""
                  + sink.width_ + "\" d=\"" + sink.path_.trimmed() + "\" />\r\n");
    out.write(sink.ends_);
}

} // namespace tuvo

/*
 * Tests the built-in layout templates from one table, kBuiltInTemplates: the helpers turn a row
 * into a resource name, its embedded bytes, the kinds it serves and a loaded model, and the tests
 * loop over these. Models are checked by writing and reading them back, by comparing text dumps
 * with files on disk, against the older ini layouts, and against fixed colours and pictures.
 * Pictures are checked by counting pixels or by measuring contrast. The fixture collects layout
 * messages in a list, and tests that expect a quiet load demand at the end that it is empty.
 * Setting TUVO_UPDATE_GOLDEN makes the snapshot test write its files before it reads them.
 */
#include "layout/contents/RenderContents.h"
#include "layout/draw/PictureRaster.h"
#include "layout/fonts/FontService.h"
#include "layout/template/FramePicture.h"
#include "layout/template/LayoutLog.h"
#include "layout/template/LayoutTypes.h"
#include "layout/template/RenderSettings.h"
#include "settings/Language.h"
#include "tests/layout/LayoutTestSupport.h"
#include "tests/support/Screenshots.h"
#include "tools/layout-previews/LayoutSamples.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>

#include <pugixml.hpp>

#include <cmath>

// The twelve built-in templates as the program embeds them: from the build folder, with the
// previews the build drew.
namespace tuvo::test {
namespace {

// One row is one resource: chart picks both the name's ending and the range of kinds. Loading does
// not read ownKind, which matters to snapshotOf and distinctKinds alone, so tests that build a row
// by hand may put any kind there.
struct BuiltInTemplate {
    const char* name;
    bool chart;
    // The kind whose options block carries areas of its own.
    TGraphType ownKind;
};

// A design with both a chart and a report has two rows, told apart by the flag: eight charts and
// four reports. The order here is also the order on the sample sheet.
const BuiltInTemplate kBuiltInTemplates[] = {
    {"Standard", true, gtAncestorsPage}, {"Standard_V1_0", true, gtAncestorsPage},
    {"Color", true, gtAncestorsPage},    {"Condensed", true, gtDescendants},
    {"Glow", true, gtAncestorsPage},     {"Hamburg_by_Night", true, gtAncestorsPage},
    {"Pinned", true, gtAncestorsPage},   {"Tahiti", true, gtAncestorsPage},
    {"Standard", false, gtIndiList},     {"Standard_V1_0", false, gtIndiList},
    {"Color", false, gtIndiList},        {"Hamburg_by_Night", false, gtIndiList},
};

QString resourceName(const BuiltInTemplate& t)
{
    // {"Glow", true} gives Glow_TuvoChartLayout. The same name serves as the resource, as the
    // source file under resources/layouts and, with .txt added, as the snapshot, so a renamed
    // template must be renamed in each of these places.
    return QString::fromLatin1(t.name)
           + (t.chart ? QStringLiteral("_TuvoChartLayout") : QStringLiteral("_TuvoReportLayout"));
}

// Charts serve the kinds 1 to 8, reports 9 to 32.
std::vector<TGraphType> servedKinds(const BuiltInTemplate& t)
{
    std::vector<TGraphType> kinds;
    // The loop casts plain numbers, so it depends on the numeric values of TGraphType: 8 kinds for
    // a chart, 24 for a report. A kind added or moved in the enum shifts what the tests cover.
    for (int k = t.chart ? 1 : 9; k <= (t.chart ? 8 : 32); ++k)
        kinds.push_back(TGraphType(k));
    return kinds;
}

QByteArray embedded(const BuiltInTemplate& t)
{
    QFile file(QStringLiteral(":/layouts/") + resourceName(t));
    // A resource that cannot be opened gives an empty array, not a failure here; preview then
    // finds no XML document in it and returns a null image.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::unique_ptr<TRenderSettings> loadBuiltIn(const BuiltInTemplate& t, TGraphType kind)
{
    auto settings = std::make_unique<TRenderSettings>();
    // The kind is set before the load because one template yields different models for different
    // kinds.
    settings->graphtype = kind;
    // A failed load is recorded but does not stop the test, and the settings are returned all the
    // same, so callers may dereference the result without a null check.
    EXPECT_TRUE(settings->LoadFromXMLResource(resourceName(t)))
        << resourceName(t).toStdString() << " " << kind;
    return settings;
}

// A preview picture of an embedded template, decoded.
QImage preview(const BuiltInTemplate& t, const char* id)
{
    const QByteArray bytes = embedded(t);
    pugi::xml_document document;
    // Each way to fail in this function returns a null image, whose size is 0 by 0, so a caller
    // comparing sizes sees the failure.
    if (!document.load_buffer(bytes.constData(), std::size_t(bytes.size())))
        return {};
    // The names are wrapped in QByteArray so that == compares text; on the bare char pointers it
    // would compare addresses. With no match the node is null, its src reads as empty text and the
    // prefix test below turns it away.
    const pugi::xml_node img = document.find_node([&](const pugi::xml_node& node) {
        return QByteArray(node.name()) == "img" && QByteArray(node.attribute("id").value()) == id;
    });
    QByteArray source(img.attribute("src").value());
    const QByteArray prefix = "data:image/png;base64,";
    if (!source.startsWith(prefix))
        return {};
    // What remains after the prefix is base64 text, which may be broken over several lines in the
    // template; the breaks are taken out before decoding.
    source = source.mid(prefix.size()).replace("\r", "").replace("\n", "");
    return QImage::fromData(QByteArray::fromBase64(source), "PNG");
}

// The test framework makes a new fixture object for each test, so the message list starts empty
// and holds nothing from the test before.
class BuiltInTemplatesTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        // The sink captures this fixture, so a message raised anywhere during a load ends up in
        // the running test's own list.
        setLayoutDiagnosticSink([this](const QString& text) { diagnostics << text; });
    }
    QStringList diagnostics;
};

// Loads each template once for each kind it serves and looks at the frames and fonts of the
// result. A problem reported only as a message is caught by the check on the list after the loops.
TEST_F(BuiltInTemplatesTest, EveryTemplateLoadsForEveryKindItServesWithItsPicturesAndFonts)
{
    for (const BuiltInTemplate& t : kBuiltInTemplates) {
        SCOPED_TRACE(resourceName(t).toStdString());
        for (TGraphType kind : servedKinds(t)) {
            const auto settings = loadBuiltIn(t, kind);
            for (int i = 0; i < kContentAreaCount; ++i) {
                const TRenderContents& area = settings->Area(i);
                // The pointers are borrowed from settings, which outlives this list. An area
                // without conditional frames has a null conditionalframes, hence the test before
                // the loop.
                std::vector<const TRenderFrame*> frames{&area.basicframe};
                if (area.conditionalframes)
                    for (const auto& entry : area.conditionalframes->items)
                        frames.push_back(entry->renderframe.get());
                for (const TRenderFrame* frame : frames) {
                    // The flag says that the frame wants a picture and Apicmeta holds the loaded
                    // one. A frame with the flag off is passed over, as it needs none.
                    if (frame->picture) {
                        EXPECT_TRUE(frame->Apicmeta) << frame->apicfile.toStdString();
                    }
                }
            }
            QStringList fonts;
            EnumFontNames(*settings, fonts, false);
            // The key is looked up in the font service, and an empty problem text means that a
            // usable face was found.
            for (const QString& font : fonts)
                EXPECT_EQ(fontService().faceForKey(font).problem, QString()) << font.toStdString();
        }
    }
    EXPECT_EQ(diagnostics, QStringList());
}

// Reads the source files, not the embedded copies, with an independent parser, so an error that
// pugixml would let pass still shows. Exit code 0 means well formed; --noout keeps the parsed text
// out of the output.
TEST_F(BuiltInTemplatesTest, SourcesAreWellFormedXml)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    for (const BuiltInTemplate& t : kBuiltInTemplates) {
        const ProgramRun run =
            runProgram(xmllint, {QStringLiteral("--noout"),
                                 sourcePath(QStringLiteral("resources/layouts/") + resourceName(t))});
        EXPECT_EQ(run.exitCode, 0) << resourceName(t).toStdString() << run.err.toStdString();
    }
}

// The kinds whose models differ: those with options blocks and one without.
std::vector<TGraphType> distinctKinds(const BuiltInTemplate& t)
{
    // A chart is tried with two kinds: Condensed with gtDescendants and gtAncestors, the other
    // charts with gtAncestorsPage and gtAncestors.
    if (t.chart)
        return {t.ownKind, gtAncestors};
    std::vector<TGraphType> kinds;
    for (TGraphType kind : servedKinds(t))
        if (kind != gtAddressList && kind != gtCauseOfDeathList && kind != gtIndividualGroupList
            && kind != gtTableOfContents && kind != gtUserDefinedPage)
            kinds.push_back(kind);
    kinds.push_back(gtOccupationsList);
    return kinds;
}

// The path is load, write, read, write again. Equal dumps show that nothing in the model was lost
// on the way; equal bytes show that a second save does not change the file.
TEST_F(BuiltInTemplatesTest, ReadWriteReadGivesTheSameModelAndStableBytes)
{
    for (const BuiltInTemplate& t : kBuiltInTemplates) {
        for (TGraphType kind : distinctKinds(t)) {
            SCOPED_TRACE(resourceName(t).toStdString() + " kind " + std::to_string(kind));
            auto first = loadBuiltIn(t, kind);
            // Both models are cut down by the same call, this one before it is written and the
            // second after it is read. If one side were left as it was, values that a layout file
            // does not carry would show up as differences.
            KeepOnlyWhatLayoutFilesHold(*first);
            const QByteArray written = writeTemplate(*first);
            bool ok = false;
            auto second = readTemplate(written, kind, &ok);
            // Stops here on a failed read, since comparing a half-read model would only bury the
            // cause under differences.
            ASSERT_TRUE(ok);
            KeepOnlyWhatLayoutFilesHold(*second);
            const QString a = dumpTemplate(*first), b = dumpTemplate(*second);
            EXPECT_EQ(a, b) << dumpDifference(b, a);
            // The dump check can pass while the order or the form of the written text drifts; this
            // one catches that.
            EXPECT_EQ(writeTemplate(*second), written);
        }
    }
}

// The lines of a template dump by what they describe (their first word: an area, "lines",
// "options" ...), in dump order.
std::vector<std::pair<QString, QStringList>> dumpGroups(const TRenderSettings& settings)
{
    std::vector<std::pair<QString, QStringList>> groups;
    for (const QString& line : dumpTemplate(settings).split(u'\n')) {
        const QString key = line.section(u' ', 0, 0);
        // Only neighbouring lines are joined. Lines starting with a, a, b, a give three groups, a,
        // b and a, so a word that returns later opens a new group and the dump order is kept.
        if (groups.empty() || groups.back().first != key)
            groups.emplace_back(key, QStringList());
        groups.back().second << line;
    }
    return groups;
}

// The model of each template as a reviewed text: its own kind in full, then for every other
// kind it serves the parts that differ from it (a part met before is named, not repeated).
// TUVO_UPDATE_GOLDEN=1 rewrites the files.
QString snapshotOf(const BuiltInTemplate& t)
{
    // The groups are kept for comparison and the same dump is put into the text in full.
    // dumpGroups returns copies of the lines, so the temporary settings may be destroyed at the
    // end of the statement.
    const auto own = dumpGroups(*loadBuiltIn(t, t.ownKind));
    QString text = dumpTemplate(*loadBuiltIn(t, t.ownKind)) + u'\n';
    // Maps a group of lines to the first kind that showed it, so the result depends on servedKinds
    // going through the kinds in a fixed order.
    QHash<QStringList, QString> shown;
    for (TGraphType kind : servedKinds(t)) {
        if (kind == t.ownKind)
            continue;
        const QString name = GraphTypeName(kind);
        for (const auto& [key, lines] : dumpGroups(*loadBuiltIn(t, kind))) {
            // The kind line is left out because each line added below starts with the kind's name
            // anyway.
            if (key == QLatin1String("kind"))
                continue;
            // Comparing the lines is enough without the key, because each line begins with it.
            const auto same =
                std::find_if(own.begin(), own.end(), [&](const auto& g) { return g.second == lines; });
            if (same != own.end())
                continue;
            // If kinds P and Q share an area that differs from the own kind's, P prints its lines
            // in full and Q gets the single line "Q: area as in P".
            if (shown.contains(lines)) {
                text += name + QStringLiteral(": ") + key + QStringLiteral(" as in ") + shown[lines] + u'\n';
                continue;
            }
            shown.insert(lines, name);
            for (const QString& line : lines)
                text += name + QStringLiteral(": ") + line + u'\n';
        }
    }
    return text;
}

TEST_F(BuiltInTemplatesTest, ModelsMatchTheReviewedSnapshots)
{
    for (const BuiltInTemplate& t : kBuiltInTemplates) {
        const QString actual = snapshotOf(t);
        const QString path =
            dataPath(QStringLiteral("layout/templates/") + resourceName(t) + QStringLiteral(".txt"));
        // In update mode the file is written first and then read back and compared like any other,
        // so the run also proves that the file can be read.
        if (qEnvironmentVariableIsSet("TUVO_UPDATE_GOLDEN")) {
            // The file object must go out of scope before the read below: its destructor flushes
            // and closes it, and an open one could leave the text incomplete on disk.
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(actual.toUtf8());
        }
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString expected = QString::fromUtf8(in.readAll());
        EXPECT_EQ(actual, expected) << resourceName(t).toStdString() << "\n"
                                    << dumpDifference(actual, expected);
    }
}

// What tells the chart designs apart: the base font of the person boxes, the page, the
// person boxes and the connectors.
TEST_F(BuiltInTemplatesTest, ChartDesignsShowTheirDistinguishingValues)
{
    struct Row {
        const char* name;
        const char* font;
        int size;
        TColor textColor;
        bool pageFill;
        // The low byte is red: 0xD92F2F in the Tahiti row is blue 0xD9, green 0x2F and red 0x2F, a
        // strong blue.
        TColor pageColor;
        bool pageGradient;
        const char* pagePicture;
        bool pageLine;
        bool personLine;
        bool personFill;
        TColor personColor;
        const char* personPicture;
        bool personShadow;
        int connectorWidth; // tenths of a millimetre
        int connectorRadius;
        // One value is expected for both the marriage lines and the child lines.
        TColor connectorColor;
    };
    // Colours 0x00BBGGRR.
    const Row rows[] = {
        {"Standard", "Times New Roman", 9, 0, true, 0xFFFFFF, false, "", false, true, true, 0xF1E5DB, "",
         false, 2, 1, 0},
        {"Standard_V1_0", "Arial", 9, 0, true, 0xFFFFFF, false, "", true, true, true, 0xFFFFFF, "", false, 2,
         1, 0},
        {"Color", "Arial", 8, 0, true, 0xE0FFFF, false, "", false, false, false, 0xFFFFFF, "", false, 2, 1,
         0},
        {"Condensed", "Times New Roman", 9, 0, true, 0xFFFFFF, false, "", false, true, true, 0xF1E5DB, "",
         false, 5, 2, 0x808080},
        {"Glow", "Tahoma", 9, 0, true, 0xFFFFFF, false, "", false, false, true, 0xFFFFFF, "*CFRAME05", true,
         8, 3, 0xC0C0C0},
        {"Hamburg_by_Night", "Arial", 9, 0xFFFFFF, true, 0xFFFFFF, false, "*HAMBURGBYNIGHT", false, false,
         false, 0xFFFFFF, "", false, 2, 1, 0xFFFFFF},
        {"Pinned", "Monotype Corsiva", 9, 0, true, 0xA0C8E1, false, "", false, false, true, 0x99FFFF,
         "*CFRAME07", true, 2, 1, 0},
        {"Tahiti", "Arial", 9, 0, true, 0xD92F2F, true, "", false, false, true, 0x00CCFF, "", false, 4, 0,
         0xFFFFFF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The last member is a filler; the kind that counts is the one handed to loadBuiltIn on
        // the next line.
        const BuiltInTemplate t{row.name, true, gtAncestors};
        const auto s = loadBuiltIn(t, gtAncestors);
        for (const auto& item : s->IndiContents().items) {
            // The birth date stands for the base font of the person box; other items may have
            // fonts of their own and are not compared.
            if (item->infostr != QLatin1String("BIRT.DATE"))
                continue;
            EXPECT_EQ(item->basicfont.name, QString::fromLatin1(row.font));
            EXPECT_EQ(item->basicfont.size, row.size);
            EXPECT_EQ(item->basicfont.color, row.textColor);
        }
        const TRenderFrame& page = s->BackgroundContents().basicframe;
        EXPECT_EQ(page.fill, row.pageFill);
        EXPECT_EQ(page.fillcolor, row.pageColor);
        EXPECT_EQ(page.gradient, row.pageGradient);
        // A frame with its picture switched off counts as having none, whatever file name it still
        // carries.
        EXPECT_EQ(page.picture ? page.apicfile : QString(), QString::fromLatin1(row.pagePicture));
        EXPECT_EQ(page.line, row.pageLine);
        const TRenderFrame& person = s->IndiContents().basicframe;
        EXPECT_EQ(person.line, row.personLine);
        EXPECT_EQ(person.fill, row.personFill);
        EXPECT_EQ(person.fillcolor, row.personColor);
        EXPECT_EQ(person.picture ? person.apicfile : QString(), QString::fromLatin1(row.personPicture));
        EXPECT_EQ(person.shadow, row.personShadow);
        EXPECT_EQ(s->ConnectorStyle.linewidth, row.connectorWidth);
        EXPECT_EQ(s->ConnectorStyle.lineradius, row.connectorRadius);
        EXPECT_EQ(s->ConnectorStyle.linecolorMarried, row.connectorColor);
        EXPECT_EQ(s->ConnectorStyle.linecolorChild, row.connectorColor);
        // This line colour is the same red in each of the designs, so it has no column in the
        // table.
        EXPECT_EQ(s->ConnectorStyle.linecolorChildUnsecured, 0x0000FFu);
    }
}

TEST_F(BuiltInTemplatesTest, GlowAndPinnedRecolourTheirFramesBySex)
{
    struct Row {
        const char* name;
        TColor grey, male, female;
    };
    for (const Row& row :
         {Row{"Glow", 0x909090, 0xC08E61, 0x6267C4}, Row{"Pinned", 0x808080, 0x800000, 0x000080}}) {
        // Loaded as a descendants chart, whatever kind the row names.
        const auto s = loadBuiltIn({row.name, true, gtAncestors}, gtDescendants);
        const TRenderContents& indi = s->IndiContents();
        EXPECT_TRUE(indi.basicframe.colorize) << row.name;
        EXPECT_EQ(indi.basicframe.linecolor, row.grey) << row.name;
        // The loop below dereferences this pointer, so a missing set of conditional frames must
        // end the test here.
        ASSERT_TRUE(indi.conditionalframes) << row.name;
        QStringList seen;
        // Condition and line colour are joined into one text, in lower-case hex without leading
        // zeros: Glow's men give SEX="M"=c08e61, Pinned's women 0x000080 give SEX="F"=80.
        for (const auto& entry : indi.conditionalframes->items)
            seen << entry->condition + u'=' + QString::number(entry->renderframe->linecolor, 16);
        // Sorting makes the order of the conditional frames irrelevant; F then comes before M, as
        // in the expected list.
        seen.sort();
        EXPECT_EQ(seen, QStringList({QStringLiteral("SEX=\"F\"=") + QString::number(row.female, 16),
                                     QStringLiteral("SEX=\"M\"=") + QString::number(row.male, 16)}))
            << row.name;
    }
}

// Every report kind finds its options block with the default sort keys of the old layouts.
TEST_F(BuiltInTemplatesTest, ReportTemplatesCarryTheSortListOfEveryReportKind)
{
    const char* const kinds[] = {"AhnentafelReport",  "AncestorList",    "BirthdayList",    "DescendantList",
                                 "DescendantOutline", "Events",          "FamilyList",      "FamilyGroupList",
                                 "FamilyGroupSheets", "IndiPages",       "IndividualList",  "RegisterReport",
                                 "TopOfLineList",     "FathersLineList", "MothersLineList", "LocationList",
                                 "TaskList",          "SourceList"};
    // Turns a sort list into one text line per key, so that two lists can be compared as a whole
    // and a mismatch prints in readable form. The order of the keys counts.
    auto describe = [](const TSortList& list) {
        QStringList out;
        for (const auto& e : list.items)
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(e->infostr)
                       .arg(int(e->nullhandling))
                       .arg(e->createsubheader)
                       .arg(e->subheadernum)
                       .arg(e->ascending);
        return out;
    };
    for (const BuiltInTemplate& t : kBuiltInTemplates) {
        if (t.chart)
            continue;
        for (const char* name : kinds) {
            // The result is dereferenced unchecked, so each name in the table must be one that
            // GraphTypeFromName knows.
            const TGraphType kind = *GraphTypeFromName(QString::fromLatin1(name));
            TRenderSettings old;
            old.graphtype = kind;
            // The expected keys come from the older Standard design for each report template, so a
            // Color or Hamburg_by_Night report must sort exactly as Standard does.
            ASSERT_TRUE(old.LoadFromIniFile(QStringLiteral("Standard"), QStringLiteral("Lists"), name));
            const auto s = loadBuiltIn(t, kind);
            EXPECT_EQ(describe(s->SortList), describe(old.SortList))
                << resourceName(t).toStdString() << " " << name;
        }
    }
    // A kind that needs no keys has an empty list, and LASTNAME starts the persons' sub-headers.
    EXPECT_EQ(loadBuiltIn({"Standard", false, gtIndiList}, gtIndiPages)->SortList.Count(), 0);
    EXPECT_TRUE(
        loadBuiltIn({"Standard", false, gtIndiList}, gtIndiList)->SortList.GetItem(0)->createsubheader);
}

TEST_F(BuiltInTemplatesTest, ColorReportColoursPartnersBySex)
{
    // The husband is blue and the wife red unless their sex says otherwise (0x00BBGGRR).
    const auto s = loadBuiltIn({"Color", false, gtIndiList}, gtFamilyList);
    QStringList colours;
    for (const auto& item : s->MarriageContents().items) {
        if (!item->infostr.startsWith(QLatin1String("HUSB."))
            && !item->infostr.startsWith(QLatin1String("WIFE.")))
            continue;
        // 0xA00000 is blue and 0xA0 red. A husband's name therefore reads "a00000", followed by
        // his condition and "a0" for a female partner; an item without conditional fonts, such as
        // the ampersand, ends after its base colour.
        QString text = item->infostr + u' ' + QString::number(item->basicfont.color, 16);
        if (item->conditionalfonts)
            for (const auto& entry : item->conditionalfonts->items)
                text += u' ' + entry->condition + u'=' + QString::number(entry->renderfont->color, 16);
        colours << text;
    }
    // The list is not sorted, so the order of the items in the marriage area is checked as well.
    const QStringList expected = {
        "HUSB.LASTNAME a00000 HUSB.SEX=\"F\"=a0", "HUSB.FIRSTNAMES a00000 HUSB.SEX=\"F\"=a0", "WIFE.\"&\" a0",
        "WIFE.LASTNAME a0 WIFE.SEX=\"M\"=a00000", "WIFE.FIRSTNAMES a0 WIFE.SEX=\"M\"=a00000",
    };
    EXPECT_EQ(colours, expected);
}

// The contrast ratio of two colours as web accessibility rules measure it: 1 for the same
// colour, 21 for black on white.
double contrastRatio(TColor a, TColor b)
{
    const auto luminance = [](TColor c) {
        // Turns a stored channel value of 0 to 255 into linear light between 0 and 1. Dark values
        // use the straight part of the curve, the rest the power part.
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        // Red is taken from the low byte and blue from the third, to match 0x00BBGGRR; swapping
        // them would give red and blue each other's weight.
        return 0.2126 * channel(int(c & 0xFF)) + 0.7152 * channel(int((c >> 8) & 0xFF))
               + 0.0722 * channel(int((c >> 16) & 0xFF));
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour always goes on top, so the order of the arguments does not matter. Black
    // on white gives 1.05 / 0.05 = 21, and the added 0.05 keeps the divisor above zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The picture's mean colour, 0x00BBGGRR.
TColor meanColour(const TLayoutPicture& picture)
{
    // The whole picture is drawn at a small size, which is enough for a mean, and converted to a
    // format with a fixed pixel layout.
    const QImage image = RenderPicturePart(picture, QSize(120, 85), QRect(0, 0, 120, 85), std::nullopt)
                             .convertToFormat(QImage::Format_RGB32);
    qint64 r = 0, g = 0, b = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            r += qRed(pixel);
            g += qGreen(pixel);
            b += qBlue(pixel);
        }
    const qint64 n = qint64(image.width()) * image.height();
    // The divisions round down, and the shifts bind tighter than the ors. Means of red 16, green
    // 32 and blue 64 give 0x402010.
    return TColor(r / n) | TColor(g / n) << 8 | TColor(b / n) << 16;
}

// Every text of the night design stands out from what lies behind it: its box's fill, the
// white paper for the header and footer (they stand above and below the page picture), the
// page picture for everything else.
TEST_F(BuiltInTemplatesTest, HamburgByNightTextsReadOnWhatLiesBehindThem)
{
    for (const bool chart : {true, false}) {
        const BuiltInTemplate t{"Hamburg_by_Night", chart, gtAncestorsPage};
        for (TGraphType kind : servedKinds(t)) {
            const auto settings = loadBuiltIn(t, kind);
            const TRenderFrame& page = settings->BackgroundContents().basicframe;
            // The picture is dereferenced on the next line, so the test must end here if it did
            // not load.
            ASSERT_TRUE(page.Apicmeta);
            const TColor night = meanColour(*page.Apicmeta);
            for (int i = 1; i < kContentAreaCount; ++i) {
                const TRenderContents& area = settings->Area(i);
                // Compares addresses: Area(i) and the named accessors must refer to the same
                // objects, not to copies.
                const bool offPicture =
                    &area == &settings->HeaderContents() || &area == &settings->FooterContents();
                std::vector<const TRenderFrame*> frames{&area.basicframe};
                if (area.conditionalframes)
                    for (const auto& entry : area.conditionalframes->items)
                        frames.push_back(entry->renderframe.get());
                for (const TRenderFrame* frame : frames) {
                    // The order of the choice matters: a filled frame hides what is under it, so
                    // its colour wins even in the header; unfilled, the header and footer have
                    // white behind them and other areas the mean colour of the picture.
                    const TColor behind = frame->fill ? frame->fillcolor : offPicture ? 0xFFFFFF : night;
                    for (const auto& item : area.items) {
                        if (item->newline)
                            continue;
                        // Collects each colour the item can take, since a conditional font may
                        // replace the base one. With the loop over frames this tests each colour
                        // against each frame of the area.
                        std::vector<TColor> colours{item->basicfont.color};
                        if (item->conditionalfonts)
                            for (const auto& entry : item->conditionalfonts->items)
                                colours.push_back(entry->renderfont->color);
                        // A filled frame around the item itself lies nearer to the text than the
                        // area's frame, so it takes precedence.
                        const TColor ownBehind =
                            item->frame && item->frame->fill ? item->frame->fillcolor : behind;
                        // 4.5 is the usual minimum for normal-sized text in the web accessibility
                        // rules. Mid grey 0x808080 on white reaches about 3.9 and would fail.
                        for (TColor colour : colours)
                            EXPECT_GE(contrastRatio(colour, ownBehind), 4.5)
                                << resourceName(t).toStdString() << " " << GraphTypeName(kind).toStdString()
                                << " " << kContentAreaNames[i].toString().toStdString() << " "
                                << item->infostr.toStdString();
                    }
                }
            }
        }
    }
}

// The old design converts: the night-city picture it names is built in.
TEST_F(BuiltInTemplatesTest, OldHamburgByNightDesignConvertsWithItsBackgroundPicture)
{
    // Trees and Lists are two groups of the same old design, and the picture name has to be
    // resolved in both.
    for (const char* main : {"Trees", "Lists"}) {
        TRenderSettings old;
        old.graphtype = gtAncestors;
        ASSERT_TRUE(
            old.LoadFromIniFile(QStringLiteral("Hamburg by Night"), main, QStringLiteral("AncestorsTree")));
        const TRenderFrame& page = old.BackgroundContents().basicframe;
        EXPECT_TRUE(page.picture) << main;
        ASSERT_TRUE(page.Apicmeta) << main;
        EXPECT_FALSE(page.Apicmeta->isEmpty()) << main;
    }
    EXPECT_EQ(diagnostics, QStringList());
}

TEST_F(BuiltInTemplatesTest, PreviewsAreEmbeddedAndShowTheDesigns)
{
    for (const BuiltInTemplate& t : kBuiltInTemplates) {
        SCOPED_TRACE(resourceName(t).toStdString());
        EXPECT_EQ(preview(t, "preview48x48").size(), QSize(48, 48));
        EXPECT_EQ(preview(t, "preview96x96").size(), QSize(96, 96));
    }
    // Counts the pixels that meet the given test. A null image has no rows and gives 0, so a
    // missing preview fails the lower bounds below.
    auto countPixels = [](const QImage& image, auto test) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += test(QColor(image.pixel(x, y))) ? 1 : 0;
        return n;
    };
    // Glow: blue frames of the men, red frames of the women.
    const QImage glow = preview({"Glow", true, gtAncestors}, "preview96x96");
    // The bounds fit the frame colours: the men's 0xC08E61 has blue 192 and red 97, the women's
    // 0x6267C4 has red 196 and blue 98. Each leads by more than 50 and exceeds 150, with room left
    // for the blending that scaling causes.
    EXPECT_GT(countPixels(glow, [](QColor c) { return c.blue() > c.red() + 50 && c.blue() > 150; }), 20);
    EXPECT_GT(countPixels(glow, [](QColor c) { return c.red() > c.blue() + 50 && c.red() > 150; }), 20);
    // Hamburg by Night: dark, with white text (sharp enough to count in the sample the
    // previews are scaled from).
    for (bool chart : {true, false}) {
        const BuiltInTemplate night{"Hamburg_by_Night", chart, gtAncestors};
        const auto dark = [](QColor c) { return c.lightness() < 70; };
        // At least six tenths of the picture must be dark: more than 5529 of 9216 pixels here, and
        // more than 88473 of 147456 in the larger sample.
        EXPECT_GT(countPixels(preview(night, "preview96x96"), dark), 96 * 96 * 6 / 10) << chart;
        QString error;
        const QImage sample = DrawLayoutSample(
            embedded(night), chart ? LayoutSampleKind::chart : LayoutSampleKind::report, 384, &error);
        EXPECT_GT(countPixels(sample, dark), 384 * 384 * 6 / 10) << chart;
        EXPECT_GT(countPixels(sample, [](QColor c) { return c.lightness() > 220; }), 300) << chart;
    }
    // Tahiti: the page turns from blue at the foot to turquoise at the top.
    const QImage tahiti = preview({"Tahiti", true, gtAncestors}, "preview96x96");
    // Both points lie two pixels in from the left edge, at equal distances from top and foot, to
    // keep clear of the border.
    const QColor top(tahiti.pixel(2, 2)), bottom(tahiti.pixel(2, 93));
    EXPECT_GT(top.green(), bottom.green() + 60);
    EXPECT_GT(bottom.blue(), 150);
}

// The limit is 102400 bytes. A template's size includes its previews, which are stored inside it
// as base64 text.
TEST_F(BuiltInTemplatesTest, ResourcesStayUnder100Kilobytes)
{
    for (const BuiltInTemplate& t : kBuiltInTemplates)
        EXPECT_LT(embedded(t).size(), 100 * 1024) << resourceName(t).toStdString();
    QFile night(QStringLiteral(":/pictures/HAMBURGBYNIGHT.svg"));
    ASSERT_TRUE(night.open(QIODevice::ReadOnly));
    EXPECT_LT(night.size(), 100 * 1024);
}

TEST_F(BuiltInTemplatesTest, SampleOfAFileThatIsNoLayoutIsAnError)
{
    QString error;
    // An image that cannot be drawn comes back null with a reason in error; the two are checked
    // together because callers print that text.
    EXPECT_TRUE(DrawLayoutSample("<html><body><p>", LayoutSampleKind::chart, 64, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(WithPreviews("<html/>", "png", "png").isEmpty());
    // The kind is read from the end of the name, in either case of letters; with a dot in place of
    // the underscore the name has no kind.
    EXPECT_EQ(LayoutSampleKindOf(QStringLiteral("Glow_TuvoChartLayout")), LayoutSampleKind::chart);
    EXPECT_EQ(LayoutSampleKindOf(QStringLiteral("x_tuvoreportlayout")), LayoutSampleKind::report);
    EXPECT_EQ(LayoutSampleKindOf(QStringLiteral("Glow.TuvoChartLayout")), std::nullopt);
}

// For a person to look at: all twelve samples, each 400 pixels wide, on one sheet.
TEST_F(BuiltInTemplatesTest, SheetOfAllSamples)
{
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    // Set before the first sample is drawn, so that the sheet does not depend on the language left
    // by other settings.
    setLanguage(lngENGLISH);
    constexpr int kSize = 400, kGap = 8, kColumns = 4;
    // Four columns and three rows with a gap on each side make 4 * 408 + 8 = 1640 by 3 * 408 + 8 =
    // 1232 pixels. The three rows hold exactly twelve samples; a thirteenth template needs another
    // row.
    QImage sheet(kColumns * (kSize + kGap) + kGap, 3 * (kSize + kGap) + kGap, QImage::Format_RGB32);
    sheet.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&sheet);
    int index = 0;
    for (const BuiltInTemplate& t : kBuiltInTemplates) {
        QString error;
        const QImage sample = DrawLayoutSample(
            embedded(t), t.chart ? LayoutSampleKind::chart : LayoutSampleKind::report, kSize, &error);
        ASSERT_FALSE(sample.isNull()) << error.toStdString();
        EXPECT_EQ(sample.width(), kSize);
        // Fills the sheet row by row: index 5 is column 1 of row 1, drawn at x = 416 and y = 416.
        painter.drawImage(kGap + (index % kColumns) * (kSize + kGap),
                          kGap + (index / kColumns) * (kSize + kGap), sample);
        ++index;
    }
    // Painting is ended before the image is saved, so that nothing is still pending on it.
    painter.end();
    EXPECT_FALSE(saveScreenshot(sheet, QStringLiteral("layout-templates")).isEmpty());
}

} // namespace
} // namespace tuvo::test

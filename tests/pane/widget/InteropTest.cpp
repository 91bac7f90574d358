// Our results file against RTF programs we did not write: pandoc, unrtf and LibreOffice read
// what we save, and what pandoc and LibreOffice write loads as its text.
#include "tests/pane/widget/PaneTestSupport.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// The text as lines without the blank ones and the spaces at their ends, which the other
// programs drop or add around paragraphs.
QStringList Lines(const QString &text)
{
    QStringList lines;
    // U+2028, the Unicode line separator, ends a line here just as a newline does.
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\n\u2028]")))) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    return lines;
}

// Runs a program to its end, for at most two minutes, and returns its standard output; standard
// error appears only in the failure message. A given home replaces HOME in a copy of the
// environment, so the test process keeps its own. Failures are EXPECTs, so the caller goes on with
// whatever was printed.
QByteArray RunTool(const QString &program, const QStringList &arguments, const QString &home = {})
{
    QProcess process;
    if (!home.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        process.setProcessEnvironment(environment);
    }
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

struct InteropCase {
    const char *name;
    QString text;
    bool latin1;   // unrtf's text output knows no other characters
};

std::ostream &operator<<(std::ostream &out, const InteropCase &c) { return out << c.name; }

// The flag follows the characters: French accents are in Latin-1, but the euro sign, the curly
// quotes and their like sit in Windows-1252 where Latin-1 has control codes, so that text is
// marked false. Braces and backslashes are RTF's own syntax and come back only if the writer
// escapes them.
const InteropCase kTexts[] = {
    {"AsciiList", QStringLiteral("2 3 5 7 11 13 17 19 23 "), true},
    {"FrenchAccents", QStringLiteral("Élève à l'école : où ça ? « Noël » ÿ"), true},
    {"Windows1252Controls", QStringLiteral("€ ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž ‘ ’ “ ” • – — ˜ ™ š › œ ž Ÿ"), false},
    {"OutsideWindows1252", QStringLiteral("Ωπ ЖЯ 中文 ĳ"), false},
    {"RunsOutsideWindows1252", QStringLiteral("Жили-были, 12 дед. Ωπ: 中文3 ĳ"), false},
    {"BracesAndBackslashes", QStringLiteral("{a} \\b \\par } {\\rtf1"), true},
    {"Paragraphs", QStringLiteral("first\nsecond\n\nfourth"), true},
};

class SavedFileReadBy : public PaneTest, public testing::WithParamInterface<InteropCase> {
protected:
    void Save()
    {
        SetPlainText(GetParam().text);
        pane_.Lines->SaveToFile(FileName());
    }
};

TEST_P(SavedFileReadBy, PandocAsTheSameText)
{
    Save();
    // Without --wrap=none pandoc breaks long paragraphs over several lines, and Lines would count
    // each as a line of its own.
    const QByteArray text = RunTool(QStringLiteral("pandoc"),
                                {QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"),
                                 QStringLiteral("plain"), QStringLiteral("--wrap=none"), FileName()});
    EXPECT_EQ(Lines(QString::fromUtf8(text)), Lines(GetParam().text));
}

TEST_P(SavedFileReadBy, UnrtfAsTheSameText)
{
    if (!GetParam().latin1)
        GTEST_SKIP() << "unrtf's text output is 8-bit";
    Save();
    QStringList lines = Lines(QString::fromLatin1(RunTool(QStringLiteral("unrtf"), {QStringLiteral("--text"), FileName()})));
    // Its own header: comment lines, then a rule.
    while (!lines.isEmpty() && !lines.takeFirst().startsWith(QStringLiteral("-----"))) {
    }
    // Had the rule not been found, the loop above would have used up every line, and the
    // comparison with a text that is not blank would fail.
    EXPECT_EQ(lines, Lines(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Texts, SavedFileReadBy, testing::ValuesIn(kTexts),
                         [](const testing::TestParamInfo<InteropCase> &caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

QString AllTexts()
{
    QStringList texts;
    for (const InteropCase &c : kTexts)
        texts << c.text;
    return texts.join(QLatin1Char('\n'));
}

TEST_F(PaneTest, RtfWrittenByPandocLoadsAsItsText)
{
    QString markdown = AllTexts();
    // Markdown takes a backslash as an escape and a single newline as a space within the
    // paragraph, so both are doubled: "first\nsecond" becomes two paragraphs instead of one line.
    markdown.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("\n"), QStringLiteral("\n\n"));
    markdown += QStringLiteral("\n\n*italique* **gras**\n");
    WriteFile(QStringLiteral("source.md"), markdown.toUtf8());
    // -s makes pandoc write a complete RTF document with its header, not a bare body. Turning off
    // smart keeps it from changing quotes and dashes, which would no longer match the source text.
    WriteFile(FileName(), RunTool(QStringLiteral("pandoc"), {QStringLiteral("-s"), QStringLiteral("-f"),
                                                          QStringLiteral("markdown-smart"), QStringLiteral("-t"),
                                                          QStringLiteral("rtf"), QStringLiteral("source.md")}));
    pane_.Lines->LoadFromFile(FileName());
    EXPECT_EQ(Lines(pane_.Text()), Lines(AllTexts() + QStringLiteral("\nitalique gras")));
}

// LibreOffice takes seconds a call: one call each way, every text at once.
TEST_F(PaneTest, LibreOfficeReadsWhatWeSaveAndWhatItWritesLoads)
{
    // LibreOffice keeps its profile under HOME; a directory of the test's own leaves the user's
    // profile and a running instance out of it.
    const QString home = Path(QStringLiteral("home"));
    QDir().mkdir(home);

    SetPlainText(AllTexts());
    pane_.Lines->SaveToFile(QStringLiteral("ours.rtf"));
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>");
    for (const QString &line : AllTexts().split(QLatin1Char('\n')))
        html += QStringLiteral("<p>") + line.toHtmlEscaped() + QStringLiteral("</p>");
    html += QStringLiteral("<p><b>gras</b> <i>italique</i></p></body></html>");
    WriteFile(QStringLiteral("theirs.html"), html.toUtf8());

    // The encoding is named in the filter because the texts hold Greek, Cyrillic and Chinese,
    // which an 8-bit text export would lose. The result takes the input's name with the new
    // ending, ours.txt.
    RunTool(QStringLiteral("soffice"), {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                    QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("ours.rtf")}, home);
    EXPECT_EQ(Lines(QString::fromUtf8(ReadFile(QStringLiteral("ours.txt")))), Lines(AllTexts()));

    RunTool(QStringLiteral("soffice"), {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                    QStringLiteral("rtf:Rich Text Format"), QStringLiteral("theirs.html")}, home);
    // QFile::rename does not overwrite, so nothing may exist under FileName() yet; our own save
    // above went to ours.rtf. Without the file there is nothing to load, hence ASSERT.
    ASSERT_TRUE(QFile::rename(QStringLiteral("theirs.rtf"), FileName()));
    pane_.Lines->LoadFromFile(FileName());
    EXPECT_EQ(Lines(pane_.Text()), Lines(AllTexts() + QStringLiteral("\ngras italique")));
}

} // namespace

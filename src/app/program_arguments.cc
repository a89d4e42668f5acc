#include "app/program_arguments.h"

#include <algorithm>
#include <iterator>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include "scan/path_rules.h"

#ifndef SKEINLY_VERSION
#error "SKEINLY_VERSION must name the program's version"
#endif

namespace skeinly::app {

namespace {

constexpr char kHelp[] =
    "usage: skeinly [OPTIONS] [FOLDER | DOCUMENT]\n"
    "\n"
    "Opens the Skeinly main window (X11) on FOLDER, or on the folder of\n"
    "DOCUMENT with DOCUMENT scanned, or else on the current folder: a click\n"
    "on an HTML document lists its links and images, each with a status\n"
    "ball that says whether the local file exists. skeinly-scan(1) is the\n"
    "same check on the command line.\n"
    "\n"
    "Options:\n"
    "  -h, --help          Print this help and exit\n"
    "  --version           Print the version and exit\n"
    "\n"
    "Qt's own options are taken as Qt documents them, among them\n"
    "-platform NAME, -display DISPLAY, -style STYLE and -reverse.\n"
    "\n"
    "Exit status: 0 when the program ends normally, 2 on a usage error.\n";

// What QGuiApplication, its X11 platform and QApplication read from the
// command line themselves; the first ones take a value.
constexpr const char* kQtValueOptions[] = {
    "platform",        "platformpluginpath",
    "platformtheme",   "plugin",
    "qwindowgeometry", "qwindowicon",
    "qwindowtitle",    "session",
    "geometry",        "title",
    "display",         "name",
    "visual",          "style",
    "stylesheet",      "qmljsdebugger"};
constexpr const char* kQtFlags[] = {"reverse", "testability", "widgetcount",
                                    "nograb", "dograb"};

ProgramArguments Error(QString problem) {
  // Qt words a problem as a sentence; it ends the program's line here.
  if (problem.endsWith(QLatin1Char('.'))) problem.chop(1);
  if (!problem.isEmpty()) problem[0] = problem[0].toLower();
  return {ProgramArguments::Action::kError,
          "skeinly: " + problem.toStdString() + " (see skeinly --help)\n"};
}

// The argument that named the option `name` ("--bogus" for "bogus"), so
// the message shows what was typed.
QString AsWritten(const QString& name, const QStringList& arguments) {
  for (const QString& argument : arguments) {
    QString bare = argument.section(QLatin1Char('='), 0, 0);
    while (bare.startsWith(QLatin1Char('-'))) bare.remove(0, 1);
    if (bare == name) return argument.section(QLatin1Char('='), 0, 0);
  }
  return name;
}

// True when `argument` is one of Qt's options that take their value from
// the next argument ("-display :1", not "-display=:1").
bool TakesNextArgument(const std::string& argument) {
  if (!argument.starts_with('-') || argument.find('=') != std::string::npos) {
    return false;
  }
  const std::string_view name =
      std::string_view(argument).substr(argument.find_first_not_of('-'));
  return std::ranges::any_of(
      kQtValueOptions, [&](const char* option) { return name == option; });
}

// The bytes of the folder or document argument the parser read as
// `decoded`: a name that is not UTF-8 does not survive the round trip
// through QString, and the window must open the folder the shell passed.
std::string RawPositional(const std::vector<std::string>& raw,
                          const QString& decoded) {
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (i > 0 && TakesNextArgument(raw[i - 1])) continue;
    if (QString::fromLocal8Bit(raw[i]) == decoded) return raw[i];
  }
  return decoded.toLocal8Bit().toStdString();
}

}  // namespace

ProgramArguments ReadProgramArguments(const std::vector<std::string>& raw) {
  QStringList arguments;
  for (const std::string& argument : raw) {
    arguments << QString::fromLocal8Bit(argument);
  }
  QCommandLineParser parser;
  // Qt's options are written with one dash (-platform), so one dash starts
  // a long option here too.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(
      QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringLiteral("version"));
  parser.addOption(help);
  parser.addOption(version);
  for (const char* name : kQtValueOptions) {
    parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(),
                                        QStringLiteral("value")));
  }
  for (const char* name : kQtFlags) {
    parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
  }
  // QCommandLineParser takes the first argument as the program's name.
  if (!parser.parse(QStringList(QStringLiteral("skeinly")) + arguments)) {
    if (!parser.unknownOptionNames().isEmpty()) {
      return Error(QStringLiteral("unknown option '%1'")
                       .arg(AsWritten(parser.unknownOptionNames().constFirst(),
                                      arguments)));
    }
    return Error(parser.errorText());
  }
  if (parser.isSet(help)) return {ProgramArguments::Action::kHelp, kHelp};
  if (parser.isSet(version)) {
    return {ProgramArguments::Action::kVersion,
            "skeinly " SKEINLY_VERSION "\n"};
  }
  const QStringList paths = parser.positionalArguments();
  if (paths.size() > 1) {
    return Error(QStringLiteral("unexpected argument '%1'; skeinly opens one "
                                "folder or document")
                     .arg(paths[1]));
  }
  ProgramArguments run;
  if (!paths.isEmpty()) {
    if (paths.front().isEmpty()) {
      return Error(QStringLiteral("an empty folder or document name"));
    }
    run.path = RawPositional(raw, paths.front());
  }
  return run;
}

std::optional<StartPlace> StartPlaceOf(const std::string& path,
                                       const std::string& current_folder,
                                       const std::string& home,
                                       platform::FileSystem& fs) {
  std::string absolute = path;
  if (absolute == "~" || absolute.starts_with("~/")) {
    absolute = home + absolute.substr(1);
  } else if (!absolute.starts_with('/')) {
    absolute = current_folder + "/" + absolute;
  }
  const std::string clean = scan::NormalizePath(absolute);
  if (fs.ListFolder(clean)) return StartPlace{clean, {}};
  if (!fs.FileLength(clean)) return std::nullopt;
  const std::size_t slash = clean.rfind('/');
  return StartPlace{slash == 0 ? "/" : clean.substr(0, slash),
                    clean.substr(slash + 1)};
}

std::string ChooseStartFolder(const std::string& current_folder,
                              const std::string& home,
                              const std::vector<std::string>& recent,
                              platform::FileSystem& fs) {
  if (home.empty() ||
      scan::NormalizePath(current_folder) != scan::NormalizePath(home)) {
    return current_folder;
  }
  for (const std::string& site : recent) {
    if (fs.ListFolder(site)) return site;
  }
  return current_folder;
}

}  // namespace skeinly::app

#pragma once
// The balancing report: one CSV line per level and a picture of the
// campaign's curve (the bots' win rates by level against the target band),
// an SVG a designer opens in a browser.
#include <optional>
#include <string>
#include <vector>

struct ReportRow {
    int level = 0;
    bool handmade = false;
    double difficulty = 0, targetWin = 0, band = 0;
    double winRate = 0;        // the bot the run was made with
    double otherWinRate = -1;  // the other bot, when compared; -1 when not played
    int moves = 0, bestMoves = 0;
    double meanMovesLeft = 0, turns = 0;
    int p10 = 0, p25 = 0, p50 = 0, p75 = 0, p90 = 0;
    int star1 = 0, star2 = 0, star3 = 0;
    int stars1 = 0, stars2 = 0, stars3 = 0;
    int stuck = 0;
    std::string kinds;       // the level's features, space-separated
    std::string bot, other;  // the bots' names, from the report's head
};

std::string ReportCsv(const std::vector<ReportRow>& rows, const std::string& bot, const std::string& other);
// Rows back from a report's text (for merging runs and redrawing the
// picture); nothing with *error naming the line at fault.
std::optional<std::vector<ReportRow>> ParseReportCsv(const std::string& text, std::string* error);
std::string ReportSvg(const std::vector<ReportRow>& rows, const std::string& bot, const std::string& other);

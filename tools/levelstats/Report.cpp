/*
 * Writes the level rows as CSV text, reads that text back and draws the win rates as an SVG chart.
 * ReportCsv and ParseReportCsv agree on 24 columns by position alone, so a column added or moved
 * in one has to change in the other. An otherWinRate below 0 means there is no rate for a second
 * bot; it travels as an empty field and gets no dot in the chart.
 */
#include "Report.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

// snprintf follows the numeric locale, and the CSV needs a decimal point: a decimal comma would
// split 0.800 into two fields.
std::string Fixed(double v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

}  // namespace

std::string ReportCsv(const std::vector<ReportRow>& rows, const std::string& bot, const std::string& other) {
    std::ostringstream out;
    // The parser recovers the bots' names by cutting `_win` off columns 6 and 7; with no second
    // bot the name `other` stands in and is read back as empty.
    out << "level,handmade,difficulty,target_win,band," << bot << "_win," << (other.empty() ? "other" : other)
        << "_win,moves,best5_moves,mean_moves_left,turns,score_p10,score_p25,score_p50,score_p75,score_p90,"
           "star1,star2,star3,wins_1star,wins_2star,wins_3star,stuck,kinds\n";
    for (const ReportRow& r : rows) {
        // Fields go out unquoted, so `kinds` must hold no comma or line break. Rates are rounded
        // to three digits: 0.8333 comes back as 0.833.
        out << r.level << "," << (r.handmade ? 1 : 0) << "," << Fixed(r.difficulty, 3) << "," << Fixed(r.targetWin, 3)
            << "," << Fixed(r.band, 3) << "," << Fixed(r.winRate, 3) << ","
            << (r.otherWinRate < 0 ? std::string() : Fixed(r.otherWinRate, 3)) << "," << r.moves << "," << r.bestMoves
            << "," << Fixed(r.meanMovesLeft, 2) << "," << Fixed(r.turns, 1) << "," << r.p10 << "," << r.p25 << ","
            << r.p50 << "," << r.p75 << "," << r.p90 << "," << r.star1 << "," << r.star2 << "," << r.star3 << ","
            << r.stars1 << "," << r.stars2 << "," << r.stars3 << "," << r.stuck << "," << r.kinds << "\n";
    }
    return out.str();
}

std::optional<std::vector<ReportRow>> ParseReportCsv(const std::string& text, std::string* error) {
    // One bad line gives up the whole report instead of returning part of it; an empty text gives
    // no rows and no error.
    std::vector<ReportRow> rows;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::string bot = "goal", other;
    while (std::getline(in, line)) {
        ++number;
        std::vector<std::string> f;
        std::string field;
        std::istringstream cells(line);
        while (std::getline(cells, field, ',')) f.push_back(field);
        if (number == 1) {
            if (f.size() < 7 || f[0] != "level") {
                if (error) *error = "line 1 is not the head of a level report";
                return std::nullopt;
            }
            // A name without `_win` is kept whole, since substr takes npos as up to the end.
            bot = f[5].substr(0, f[5].rfind("_win"));
            other = f[6].substr(0, f[6].rfind("_win"));
            continue;
        }
        if (line.empty()) continue;
        // 23 rather than 24, because getline yields no field after a final comma, so a row with
        // empty `kinds` comes out one short.
        if (f.size() < 23) {
            if (error) *error = "line " + std::to_string(number) + " has " + std::to_string(f.size()) + " fields";
            return std::nullopt;
        }
        // stoi and stod throw on an empty or non-numeric field and on a number out of range; the
        // handler below turns that into the error text.
        try {
            ReportRow r;
            r.level = std::stoi(f[0]);
            r.handmade = f[1] == "1";
            r.difficulty = std::stod(f[2]);
            r.targetWin = std::stod(f[3]);
            r.band = std::stod(f[4]);
            r.winRate = std::stod(f[5]);
            r.otherWinRate = f[6].empty() ? -1 : std::stod(f[6]);
            r.moves = std::stoi(f[7]);
            r.bestMoves = std::stoi(f[8]);
            r.meanMovesLeft = std::stod(f[9]);
            r.turns = std::stod(f[10]);
            // The order must match columns 12 to 23 of ReportCsv, which are f[11] to f[22].
            int* ints[] = {&r.p10,   &r.p25,   &r.p50,    &r.p75,    &r.p90,    &r.star1,
                           &r.star2, &r.star3, &r.stars1, &r.stars2, &r.stars3, &r.stuck};
            for (size_t k = 0; k < 12; ++k) *ints[k] = std::stoi(f[11 + k]);
            r.kinds = f.size() > 23 ? f[23] : "";
            r.bot = bot;
            r.other = other == "other" ? "" : other;
            rows.push_back(r);
        } catch (const std::exception&) {
            if (error) *error = "line " + std::to_string(number) + " holds a field that is no number";
            return std::nullopt;
        }
    }
    return rows;
}

std::string ReportSvg(const std::vector<ReportRow>& rows, const std::string& bot, const std::string& other) {
    const int left = 60, right = 20, top = 40, bottom = 50, plotH = 360;
    // Starts at 1 so that an empty report still gets a usable axis.
    int last = 1;
    for (const ReportRow& r : rows) last = std::max(last, r.level);
    // One pixel a level between the bounds: 250 levels get 400, 800 get 800, 3000 get 1600.
    const double plotW = std::clamp(last * 1.0, 400.0, 1600.0);
    const int width = left + int(plotW) + right, height = top + plotH + bottom;
    // Level 1 lies on the left edge and the last on the right; the max keeps a single level from
    // dividing by zero.
    auto X = [&](double level) { return left + (level - 1) * plotW / std::max(1, last - 1); };
    // SVG's y grows downwards, hence the flip: a rate of 0.8 lies at 40 + 0.2 * 360 = 112.
    auto Y = [&](double rate) { return top + (1.0 - rate) * plotH; };
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n"
        << "<text x=\"" << left << "\" y=\"24\" font-size=\"15\">Win rate by level: " << bot << " bot"
        << (other.empty() ? "" : " (dots), " + other + " bot (grey)") << ", target band shaded</text>\n";
    // Grid: every 10 % and every hundred levels.
    for (int k = 0; k <= 10; ++k) {
        const double y = Y(k / 10.0);
        out << "<line x1=\"" << left << "\" x2=\"" << left + plotW << "\" y1=\"" << y << "\" y2=\"" << y
            << "\" stroke=\"#eee\"/>\n";
        if (k % 2 == 0)
            out << "<text x=\"" << left - 8 << "\" y=\"" << y + 4 << "\" text-anchor=\"end\">" << k * 10
                << "%</text>\n";
    }
    // With 250 levels the lines stand 20 apart; the spacing of 100 begins above 400 levels.
    const int step = last > 400 ? 100 : last > 100 ? 20 : 10;
    for (int l = step; l <= last; l += step) {
        const double x = X(l);
        out << "<line x1=\"" << Fixed(x, 1) << "\" x2=\"" << Fixed(x, 1) << "\" y1=\"" << top << "\" y2=\""
            << top + plotH << "\" stroke=\"#eee\"/>\n"
            << "<text x=\"" << Fixed(x, 1) << "\" y=\"" << top + plotH + 16 << "\" text-anchor=\"middle\">" << l
            << "</text>\n";
    }
    out << "<text x=\"" << left + plotW / 2 << "\" y=\"" << height - 12 << "\" text-anchor=\"middle\">level</text>\n";
    // The target band, then the target line.
    std::ostringstream upper, lower, target;
    // Points are joined in row order, so the rows should come sorted by level. Clamping keeps the
    // band inside the plot: a target of 0.95 with a band of 0.1 stops at 1.
    for (const ReportRow& r : rows) {
        upper << Fixed(X(r.level), 1) << "," << Fixed(Y(std::min(1.0, r.targetWin + r.band)), 1) << " ";
        target << Fixed(X(r.level), 1) << "," << Fixed(Y(r.targetWin), 1) << " ";
    }
    // The lower edge runs backwards so that, joined to the upper one, it closes the polygon
    // without crossing it.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        lower << Fixed(X(it->level), 1) << "," << Fixed(Y(std::max(0.0, it->targetWin - it->band)), 1) << " ";
    out << "<polygon points=\"" << upper.str() << lower.str() << "\" fill=\"#cfe3ff\" stroke=\"none\"/>\n"
        << "<polyline points=\"" << target.str() << "\" fill=\"none\" stroke=\"#3a78d8\" stroke-width=\"1\"/>\n";
    // Drawn before the main bot's dots, which then lie on top.
    if (!other.empty()) {
        out << "<g fill=\"#999\">\n";
        for (const ReportRow& r : rows)
            if (r.otherWinRate >= 0)
                out << "<circle cx=\"" << Fixed(X(r.level), 1) << "\" cy=\"" << Fixed(Y(r.otherWinRate), 1)
                    << "\" r=\"1.2\"/>\n";
        out << "</g>\n";
    }
    out << "<g>\n";
    for (const ReportRow& r : rows) {
        // The tolerance lets a rate on the edge count as inside: 0.8 - 0.1 comes out slightly
        // above 0.7 in doubles.
        const bool inBand = r.winRate >= r.targetWin - r.band - 1e-9 && r.winRate <= r.targetWin + r.band + 1e-9;
        // Hand-made levels are green whether in band or not.
        out << "<circle cx=\"" << Fixed(X(r.level), 1) << "\" cy=\"" << Fixed(Y(r.winRate), 1) << "\" r=\"1.8\" fill=\""
            << (r.handmade ? "#2a9d4b"
                : inBand   ? "#d2452b"
                           : "#f0a020")
            << "\"/>\n";
    }
    out << "</g>\n<text x=\"" << left + plotW - 4 << "\" y=\"" << top + 14
        << "\" text-anchor=\"end\">red: in band, orange: outside, green: hand-made</text>\n</svg>\n";
    return out.str();
}

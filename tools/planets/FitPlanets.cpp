// fit_planets: fits the planet coefficient files DATA/<PLANET><U|V|W>.DAT.
//
// Each file holds one rectangular component (U, V, W: J2000.0 mean equator and
// equinox, au) of the geocentric position of a planet as a sum of at most 100 terms
// A * T^B * cos(C * T + D), T in Julian centuries of TT from J2000.0, C in degrees
// per century, D in degrees. The reference is PlanetReference.h (ERFA).
//
// Method (per planet and component):
// - samples once a day at noon TT from 1998-10-20 to 2052-03-13, 438 days beyond the
//   program's range of 2000-01-01 .. 2050-12-31 on each side, since such series
//   diverge quickly outside the span they were fitted on;
// - least squares weighted by 1/distance, so that the residuals are angles seen from
//   the Earth and the close approaches of Venus and Mars get the weight they need;
// - greedy choice of terms: at every step the weighted residual's spectrum (FFT,
//   refined by a golden-section search on the peak) proposes a new frequency, both
//   plain (B = 0) and drifting (B = 1, amplitude growing with T), and every chosen
//   frequency proposes its drifting companion; the candidate that lowers the
//   residual most is taken. Candidates whose columns are nearly collinear with the
//   chosen ones are refused (they would come with huge cancelling amplitudes);
// - a cos/sin pair a*cos + b*sin at one frequency is written as one term A, D;
// - stops at 100 terms or when the worst weighted residual is below kStopResidual;
// - the coefficients are solved once more with the rates as printed, and the
//   accuracy is measured from the printed text, on dates halfway between the
//   fitting samples over 2000-2050.
// Everything is deterministic: the same build writes byte-identical files.
//
// Usage: fit_planets <DATA folder>
#include "core/Numeric.h"
#include "tools/planets/PlanetReference.h"

#include <Eigen/Dense>
#include <unsupported/Eigen/FFT>

#include <algorithm>
#include <chrono>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using sn::kPi;
using sn::planets::Vec3;
using Eigen::VectorXd;

constexpr int kMaxTerms = 100;          // capacity of a coefficient file
constexpr double kStopResidual = 2e-6;  // worst weighted residual (au/au ~ rad), about 0.007'
constexpr double kCollinear = 0.1;      // smallest part of a new column outside the chosen span
constexpr int kValidFirstDay = -1;      // days from J2000.0 (2000-01-01 noon TT): 1999-12-31
constexpr int kValidLastDay = 18627;    // 2050-12-31
constexpr int kMarginDays = 438;
constexpr int kFirstDay = kValidFirstDay + 1 - kMarginDays; // 1998-10-20
constexpr int kLastDay = kValidLastDay + kMarginDays;       // 2052-03-13
constexpr int kPeakTries = 8;
constexpr double kRateDecimals = 1e6;   // C printed with 6 decimals

struct Planet {
    const char* key;
    int eraNumber;
};
constexpr Planet kPlanets[] = {
    {"VENUS", sn::planets::kVenus},
    {"MARS", sn::planets::kMars},
    {"JUPITER", sn::planets::kJupiter},
    {"SATURN", sn::planets::kSaturn},
};
constexpr const char* kComponents[] = {"U", "V", "W"};

double Centuries(double days) { return days / sn::planets::kDaysPerCentury; }

// Rates are kept as the printed degrees per century, so the fit uses exactly the
// angles that the program will compute from the file.
double RoundedRate(double omega)
{
    const double c = omega * 180 / kPi;
    return std::round(c * kRateDecimals) / kRateDecimals;
}
double Omega(double rateDegrees) { return rateDegrees / 180 * kPi; }

struct Item {
    double rate; // degrees per century (0: constant or linear term)
    int power;   // 0 or 1
};

struct Fit {
    const std::vector<double>& t;
    const VectorXd& w;
    std::vector<Item> items;
    std::vector<VectorXd> basis; // orthonormal, weighted columns of the chosen items
    VectorXd residual;           // weighted
    int terms = 0;

    Fit(const std::vector<double>& times, const VectorXd& weights, const VectorXd& target)
        : t(times), w(weights), residual(weights.cwiseProduct(target))
    {
    }

    std::vector<VectorXd> Columns(const Item& it) const
    {
        const auto n = static_cast<Eigen::Index>(t.size());
        std::vector<VectorXd> cols;
        if (it.rate == 0) {
            VectorXd c(n);
            for (Eigen::Index i = 0; i < n; ++i)
                c[i] = w[i] * (it.power == 1 ? t[static_cast<std::size_t>(i)] : 1.0);
            cols.push_back(c);
            return cols;
        }
        VectorXd c(n), s(n);
        const double om = Omega(it.rate);
        for (Eigen::Index i = 0; i < n; ++i) {
            const double ti = t[static_cast<std::size_t>(i)];
            const double f = w[i] * (it.power == 1 ? ti : 1.0);
            c[i] = f * std::cos(om * ti);
            s[i] = f * std::sin(om * ti);
        }
        cols.push_back(c);
        cols.push_back(s);
        return cols;
    }

    // Orthonormal new directions of an item, or empty when nearly collinear.
    std::vector<VectorXd> NewDirections(const Item& it) const
    {
        std::vector<VectorXd> out;
        for (VectorXd c : Columns(it)) {
            const double norm0 = c.norm();
            for (int pass = 0; pass < 2; ++pass) { // twice: classical Gram-Schmidt loses orthogonality
                for (const VectorXd& q : basis)
                    c -= q.dot(c) * q;
                for (const VectorXd& q : out)
                    c -= q.dot(c) * q;
            }
            const double norm = c.norm();
            if (norm < kCollinear * norm0)
                return {};
            out.push_back(c / norm);
        }
        return out;
    }

    static double Reduction(const std::vector<VectorXd>& dirs, const VectorXd& r)
    {
        double s = 0;
        for (const VectorXd& q : dirs)
            s += q.dot(r) * q.dot(r);
        return s;
    }

    void Add(const Item& it, const std::vector<VectorXd>& dirs)
    {
        for (const VectorXd& q : dirs) {
            residual -= q.dot(residual) * q;
            basis.push_back(q);
        }
        items.push_back(it);
        ++terms;
    }

    bool Has(const Item& it) const
    {
        return std::any_of(items.begin(), items.end(),
                           [&](const Item& o) { return o.rate == it.rate && o.power == it.power; });
    }
};

// |sum s_i exp(-i omega t_i)|^2 on the uniform grid, by a rotating phasor.
double Power(const VectorXd& s, double t0, double dt, double omega)
{
    std::complex<double> z = std::polar(1.0, -omega * t0);
    const std::complex<double> step = std::polar(1.0, -omega * dt);
    std::complex<double> sum = 0;
    for (Eigen::Index i = 0; i < s.size(); ++i) {
        sum += s[i] * z;
        z *= step;
    }
    return std::norm(sum);
}

struct Candidate {
    Item item{0, 0};
    std::vector<VectorXd> dirs;
    double reduction = -1;
};

// The strongest acceptable new frequency of the spectrum of `s` (weighted residual,
// times T for drifting terms).
Candidate SpectrumCandidate(Fit& fit, const VectorXd& s, int power, double t0, double dt)
{
    const auto n = static_cast<std::size_t>(s.size());
    std::size_t len = 1;
    while (len < 4 * n)
        len *= 2;
    std::vector<double> padded(len, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        padded[i] = s[static_cast<Eigen::Index>(i)];
    Eigen::FFT<double> fft;
    std::vector<std::complex<double>> spectrum;
    fft.fwd(spectrum, padded);
    std::vector<double> mag(len / 2);
    for (std::size_t k = 0; k < len / 2; ++k)
        mag[k] = std::norm(spectrum[k]);
    const double bin = 2 * kPi / (static_cast<double>(len) * dt); // rad per century
    Candidate best;
    for (int tryNo = 0; tryNo < kPeakTries; ++tryNo) {
        const auto k = static_cast<std::size_t>(std::max_element(mag.begin() + 1, mag.end()) - mag.begin());
        if (mag[k] <= 0)
            break;
        // Golden-section search for the true peak within one bin either side.
        double lo = (static_cast<double>(k) - 1) * bin, hi = (static_cast<double>(k) + 1) * bin;
        const double g = (std::sqrt(5.0) - 1) / 2;
        double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
        double f1 = Power(s, t0, dt, x1), f2 = Power(s, t0, dt, x2);
        for (int it = 0; it < 40; ++it) {
            if (f1 > f2) {
                hi = x2;
                x2 = x1;
                f2 = f1;
                x1 = hi - g * (hi - lo);
                f1 = Power(s, t0, dt, x1);
            } else {
                lo = x1;
                x1 = x2;
                f1 = f2;
                x2 = lo + g * (hi - lo);
                f2 = Power(s, t0, dt, x2);
            }
        }
        const Item item{RoundedRate(std::max(0.5 * (lo + hi), bin)), power};
        std::vector<VectorXd> dirs;
        if (!fit.Has(item))
            dirs = fit.NewDirections(item);
        if (!dirs.empty()) {
            best.item = item;
            best.dirs = std::move(dirs);
            best.reduction = Fit::Reduction(best.dirs, fit.residual);
            return best;
        }
        for (std::size_t j = (k > 4 ? k - 4 : 1); j < std::min(mag.size(), k + 5); ++j)
            mag[j] = 0;
    }
    return best;
}

std::vector<Item> ChooseTerms(const std::vector<double>& t, const VectorXd& w, const VectorXd& y)
{
    Fit fit(t, w, y);
    const double t0 = t.front();
    const double dt = t[1] - t[0];
    const Item constant{0, 0};
    fit.Add(constant, fit.NewDirections(constant));
    while (fit.terms < kMaxTerms && fit.residual.cwiseAbs().maxCoeff() >= kStopResidual) {
        const VectorXd s0 = fit.residual.cwiseProduct(w);
        VectorXd s1 = s0;
        for (Eigen::Index i = 0; i < s1.size(); ++i)
            s1[i] *= t[static_cast<std::size_t>(i)];
        std::vector<Candidate> cands;
        cands.push_back(SpectrumCandidate(fit, s0, 0, t0, dt));
        cands.push_back(SpectrumCandidate(fit, s1, 1, t0, dt));
        // The drifting companion of the chosen frequency the T-weighted residual
        // favours most.
        double bestPower = -1;
        Item companion{0, -1};
        for (const Item& it : fit.items) {
            const Item c{it.rate, 1};
            if (it.power != 0 || fit.Has(c))
                continue;
            const double p = Power(s1, t0, dt, Omega(it.rate));
            if (p > bestPower) {
                bestPower = p;
                companion = c;
            }
        }
        if (companion.power == 1) {
            Candidate c;
            c.item = companion;
            c.dirs = fit.NewDirections(companion);
            if (!c.dirs.empty()) {
                c.reduction = Fit::Reduction(c.dirs, fit.residual);
                cands.push_back(std::move(c));
            }
        }
        const auto best = std::max_element(cands.begin(), cands.end(), [](const Candidate& a, const Candidate& b) {
            return a.reduction < b.reduction;
        });
        if (best->reduction <= 0)
            break;
        fit.Add(best->item, best->dirs);
    }
    return fit.items;
}

struct Term {
    double a, b, c, d;
};

std::vector<Term> SolveTerms(const std::vector<Item>& items, const std::vector<double>& t, const VectorXd& w,
                             const VectorXd& y)
{
    Fit columnsOnly(t, w, y);
    std::vector<VectorXd> cols;
    for (const Item& it : items)
        for (VectorXd& c : columnsOnly.Columns(it))
            cols.push_back(std::move(c));
    Eigen::MatrixXd a(static_cast<Eigen::Index>(t.size()), static_cast<Eigen::Index>(cols.size()));
    for (std::size_t j = 0; j < cols.size(); ++j)
        a.col(static_cast<Eigen::Index>(j)) = cols[j];
    const VectorXd x = a.colPivHouseholderQr().solve(w.cwiseProduct(y));
    std::vector<Term> terms;
    Eigen::Index j = 0;
    for (const Item& it : items) {
        if (it.rate == 0) {
            terms.push_back({x[j++], static_cast<double>(it.power), 0, 0});
            continue;
        }
        // a cos + b sin = A cos(angle + D) with A = hypot(a, b), D = atan2(-b, a).
        const double ca = x[j++], sb = x[j++];
        terms.push_back({std::hypot(ca, sb), static_cast<double>(it.power), it.rate,
                         std::atan2(-sb, ca) * 180 / kPi});
    }
    return terms;
}

std::string FileText(const std::string& key, const std::string& component, const std::vector<Term>& terms)
{
    std::string text = key + " " + component + " geocentric J2000 mean equator au 2000-2050\n";
    char line[160];
    int n = 0;
    for (const Term& term : terms) {
        std::snprintf(line, sizeof line, "%d,%.12f,%d,%.6f,%.9f\n", ++n, term.a, static_cast<int>(term.b), term.c,
                      term.d);
        text += line;
    }
    return text;
}

// Evaluates a file text as the program does (last term first, angle in degrees
// with the program's pi), from the printed numbers.
double EvaluateText(const std::string& text, double T)
{
    std::vector<Term> terms;
    std::size_t p = text.find('\n') + 1;
    while (p < text.size()) {
        const std::size_t e = text.find('\n', p);
        Term term{};
        std::sscanf(text.c_str() + p, "%*d,%lf,%lf,%lf,%lf", &term.a, &term.b, &term.c, &term.d);
        terms.push_back(term);
        p = e + 1;
    }
    double sum = 0;
    for (auto k = terms.size(); k-- > 0;) {
        const double angle = (terms[k].c * T + terms[k].d) / 180 * kPi;
        sum = terms[k].b == 1 ? sum + (terms[k].a * T) * std::cos(angle) : sum + std::cos(angle) * terms[k].a;
    }
    return sum;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fit_planets <DATA folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    const auto start = std::chrono::steady_clock::now();

    std::vector<double> t;
    for (int day = kFirstDay; day <= kLastDay; ++day)
        t.push_back(Centuries(day));
    const auto n = static_cast<Eigen::Index>(t.size());

    for (const Planet& planet : kPlanets) {
        std::vector<Vec3> ref(t.size());
        VectorXd w(n);
        for (std::size_t i = 0; i < t.size(); ++i) {
            ref[i] = sn::planets::GeocentricJ2000(planet.eraNumber, t[i]);
            w[static_cast<Eigen::Index>(i)] =
                1 / std::sqrt(ref[i][0] * ref[i][0] + ref[i][1] * ref[i][1] + ref[i][2] * ref[i][2]);
        }
        std::string texts[3];
        for (int c = 0; c < 3; ++c) {
            VectorXd y(n);
            for (Eigen::Index i = 0; i < n; ++i)
                y[i] = ref[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
            const std::vector<Item> items = ChooseTerms(t, w, y);
            texts[c] = FileText(planet.key, kComponents[c], SolveTerms(items, t, w, y));
            const std::string path = dir + "/" + planet.key + kComponents[c] + ".DAT";
            std::ofstream out(path, std::ios::binary);
            out << texts[c];
            if (!out) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
            std::printf("%s%s: %zu terms\n", planet.key, kComponents[c], items.size());
        }
        // Accuracy halfway between the fitting samples, over the program's range.
        double worst = 0, worstT = 0;
        for (int day = kValidFirstDay; day <= kValidLastDay; ++day) {
            const double T = Centuries(day + 0.5);
            const Vec3 fit{EvaluateText(texts[0], T), EvaluateText(texts[1], T), EvaluateText(texts[2], T)};
            const double e = sn::planets::AngleBetween(fit, sn::planets::GeocentricJ2000(planet.eraNumber, T));
            if (e > worst) {
                worst = e;
                worstT = T;
            }
        }
        std::printf("%s: worst error %.4f arcmin at T = %.5f\n", planet.key, worst * 180 / kPi * 60, worstT);
        std::fflush(stdout);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("run time %.1f s\n", seconds);
    return 0;
}

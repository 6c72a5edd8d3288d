// All of the program's pictures, painted once at start-up.
#include "resources/pictures_install.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "resources/backgrounds.h"
#include "resources/fonts.h"
#include "resources/pictures.h"

namespace harmovel::resources {

// The pictures take most of a second to paint one after the other; painted side by side they
// are ready well before the first frame is due. The painters are pure functions of their
// number, the workers only fill their own result slots, and everything is installed on the
// calling thread after they have all finished.
void InstallAllPictures() {
    RegisterFonts();   // the painters read the fonts; load them before the workers start
    std::vector<PictureJob> jobs;
    for (auto& job : BackgroundPictureJobs()) {
        // The view pages' pictures are not shown before their views are: they are painted
        // when first drawn (Param EDIT, both Setup pictures, the Stops MAP jamb).
        bool later = (job.first >= 225 && job.first <= 228) || (job.first >= 236 && job.first <= 239) ||
                     job.first == 229 || job.first == 210 || job.first == 195;
        if (later)
            InstallPicturePainter(job.first, std::move(job.second));
        else
            jobs.push_back(std::move(job));
    }
    for (int n : ControlPictureNumbers()) jobs.push_back({n, [n] { return PaintControlPicture(n); }});
    // The slowest painters start first, so no worker is left with a long one at the end.
    const int slowest[] = {130, 131, 195, 203, 212};
    std::stable_partition(jobs.begin(), jobs.end(), [&](const PictureJob& j) {
        return std::find(std::begin(slowest), std::end(slowest), j.first) != std::end(slowest);
    });
    std::vector<gfx::Surface> results(jobs.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t j; (j = next.fetch_add(1)) < jobs.size();) results[j] = jobs[j].second();
    };
    unsigned n = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < n; ++i) workers.emplace_back(work);
    work();
    for (auto& w : workers) w.join();
    for (size_t j = 0; j < jobs.size(); ++j) InstallPicture(jobs[j].first, std::move(results[j]));
}

}  // namespace harmovel::resources

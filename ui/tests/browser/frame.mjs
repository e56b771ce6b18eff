// What the browser cases share: opening the frame as a given viewer, and where its parts are.
export const TOUR_TITLES = [
  "Welcome to Quillmarrow.",
  "Raid Check is the only screen you need before pull.",
  "Packages — the full list with statuses.",
  "Recruit Scout filters Warcraft Logs applicants.",
  "Configs — guild-curated TimelineReminders.",
  "Boss Tools — per-boss raid helpers.",
  "There's a companion in-game addon, too.",
  "Settings — WoW folder, sync, and this tour.",
];

// Opens the frame past the first-run setup; the tour is marked done unless asked for. The rest of the
// options are the stand-in's scenario (standInScenario.ts).
export async function openFrame(page, baseUrl, { tour = false, ...scenario } = {}) {
  await page.goto(`${baseUrl}/`);
  await page.evaluate(
    ({ tour, scenario }) => {
      localStorage.setItem("qm.test.scenario", JSON.stringify({ tier: "pug", ...scenario }));
      localStorage.setItem("qmw.firstrun.complete", "1");
      if (!tour) localStorage.setItem("qmw.tour.complete", "1");
    },
    { tour, scenario },
  );
  await page.reload();
  await frameRendered(page);
}

// Waits until the app has rendered the frame, in place of the view the page prerendered for it.
export const frameRendered = (page) =>
  page.locator('#root:not([data-prerendered]) [data-slot="status-line"]').waitFor();

export const statusText = (page) => page.getByTestId("status-text");
export const navButton = (page, id) => page.locator(`[data-tour="nav-${id}"]`);
export const currentView = (page) => page.locator(".qmw-view").getAttribute("data-view");

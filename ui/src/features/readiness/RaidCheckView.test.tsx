import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { readinessModel, type ReadinessRow } from "@/features/readiness/model";
import { RaidCheckView, type RaidCheckScan } from "@/features/readiness/RaidCheckView";
import type { ReadinessActions } from "@/features/readiness/useReadinessActions";
import { row } from "@tests/fixtures/readinessRows";
import type { CleanupSuggestion } from "@/native/records";

type Handlers = {
  onScan: () => void;
  onUpdateAll: () => void;
  onRowAction: ReadinessActions["handleRowAction"];
  onOpenSettings: () => void;
  onKeep: ReadinessActions["keepSuggestion"];
  onRemove: ReadinessActions["removeSuggestion"];
};
type Shown = RaidCheckScan & Handlers & { busy: boolean; recentlyFixed: string[] };

// The view as the frame renders it, from one flat set of what it shows and the handlers it calls.
const view = (shown: Shown) => (
  <RaidCheckView
    scan={shown}
    actions={{
      recentlyFixed: shown.recentlyFixed,
      scanNow: shown.onScan,
      handleRowAction: shown.onRowAction,
      keepSuggestion: shown.onKeep,
      removeSuggestion: shown.onRemove,
      updateAll: shown.onUpdateAll,
    }}
    busy={shown.busy}
    onScan={shown.onScan}
    onOpenSettings={shown.onOpenSettings}
  />
);

function renderCheck(rows: ReadinessRow[], overrides: Partial<Shown> = {}) {
  const handlers = {
    onScan: vi.fn(),
    onUpdateAll: vi.fn(),
    onRowAction: vi.fn(),
    onOpenSettings: vi.fn(),
    onKeep: vi.fn(),
    onRemove: vi.fn(),
  };
  const shown: Shown = {
    summary: readinessModel(rows),
    busy: false,
    recentlyFixed: [],
    cleanupSuggestions: [],
    latestCheckedAt: null,
    wowPath: "/games/wow/_retail_",
    scanned: true,
    toolkitLoaded: true,
    ...handlers,
    ...overrides,
  };
  const rendered = render(view(shown));
  return {
    ...handlers,
    view: rendered,
    rerender: (next: Partial<Shown>) => rendered.rerender(view({ ...shown, ...next })),
  };
}

const hero = () => within(screen.getByTestId("hero"));
const figure = (label: string) => document.querySelector(`[data-figure="${label}"] .readiness-stat-value`)?.textContent;
const nextRows = () => screen.queryAllByTestId("next-action");

describe("RaidCheckView", () => {
  // With no rows to judge, the hero says what it knows: a scan under way, what stops one, or that the
  // server lists nothing; only that last one is clear for raid.
  it.each([
    ["a scan is under way", { scanned: false, busy: true }, "Checking your raid setup…", "Scanning…", "Not checked"],
    [
      "the start-up scan has not answered",
      { scanned: false, wowPath: "" },
      "Connect your WoW folder.",
      "Open Settings",
      "Not checked",
    ],
    ["the scan failed", { scanned: false }, "Raid setup not checked yet.", "Scan now", "Not checked"],
    ["no folder was found", { wowPath: "" }, "Connect your WoW folder.", "Open Settings", "Not checked"],
    ["no server data came", { toolkitLoaded: false }, "Server data has not loaded.", "Open Settings", "Not checked"],
    ["the server lists nothing", {}, "No packages to check.", "Scan now", "Nothing required"],
  ])("with no rows when %s, reads %j", (_, facts: Partial<Shown>, title, button, nextMeta) => {
    renderCheck([], facts);
    expect(screen.getByTestId("hero-title")).toHaveTextContent(title);
    expect(
      hero()
        .getAllByRole("button")
        .map((b) => b.textContent),
    ).toEqual([button]);
    expect(within(screen.getByRole("region", { name: "Next actions" })).getByTestId("section-meta")).toHaveTextContent(
      nextMeta,
    );
    const clear = screen.queryByText("You're clear for raid.");
    if (nextMeta === "Nothing required") expect(clear).toBeInTheDocument();
    else expect(clear).toBeNull();
    expect(screen.getByTestId("hero-meta")).toHaveTextContent(
      facts.scanned === false
        ? "No scan yet · toolkit v0.3.5"
        : "0/0 required ready · last scan never · toolkit v0.3.5",
    );
  });

  it("never clears a raid while a required package is unknown or cannot be installed", () => {
    renderCheck([
      row({ id: "Core" }),
      row({
        id: "Odd",
        name: "Odd Addon",
        status: "Unknown",
        canInstall: false,
        details: "Could not read its version.",
      }),
      row({ id: "Manual", name: "Manual Addon", status: "Missing", canInstall: false, details: "Install it by hand." }),
    ]);
    expect(screen.getByTestId("hero-title")).toHaveTextContent("Raid setup needs attention.");
    expect(screen.getByTestId("hero-detail")).toHaveTextContent(
      "1/3 required items are ready. Update managed items here, then handle any manual installs.",
    );
    expect(screen.queryByText("You're clear for raid.")).toBeNull();
    expect(nextRows().map((r) => within(r).getByTestId("row-details").textContent)).toEqual([
      "Could not read its version.",
      "Install it by hand.",
    ]);
    expect(within(nextRows()[0]!).getByRole("button")).toHaveAccessibleName("Open Odd Addon");
    expect(within(nextRows()[1]!).getByRole("button")).toHaveAccessibleName("Open Manual Addon");
    expect(hero().queryByText(/Update all/)).toBeNull();
    expect(figure("Auto-fixable")).toBe("0");
  });

  it("shows the attention hero, the next actions and the figures of a partly ready folder", () => {
    renderCheck(
      [
        row({ id: "Core" }),
        row({ id: "Timers", name: "Raid Timers", status: "Update Required", installedVersion: "0.9.0" }),
        row({ id: "Icons", name: "Raid Icons", kind: "import", status: "Missing", installedVersion: "-" }),
        row({ id: "Notes", required: false, status: "Optional Missing" }),
        row({
          id: "preset:ui",
          name: "UI config",
          kind: "config",
          source: "qmw-preset",
          status: "Missing",
          canInstall: false,
        }),
      ],
      { latestCheckedAt: "not a date" },
    );
    expect(screen.getByTestId("hero-meta")).toHaveTextContent(
      "1/4 required ready · last scan not a date · toolkit v0.3.5",
    );
    expect(screen.getByTestId("hero-figure")).toHaveTextContent("1/4");
    expect(screen.getByRole("progressbar")).toHaveAttribute("aria-valuenow", "25");
    expect(hero().getByRole("button", { name: "Update all (3)" })).toBeEnabled();
    expect(screen.getByText("4 items")).toBeInTheDocument();
    // Each row's action names its package after its label.
    const actions = ["Update Raid Timers", "Import Raid Icons", "Install Notes", "Apply UI config"];
    expect(nextRows().map((r) => within(r).getByTestId("row-name").textContent)).toEqual([
      "Raid Timers",
      "Raid Icons",
      "Notes",
      "UI config",
    ]);
    nextRows().forEach((r, index) => expect(within(r).getByRole("button")).toHaveAccessibleName(actions[index]));
    expect(within(nextRows()[0]!).getByTestId("row-versions")).toHaveTextContent("0.9.0 → 1.0.0");
    expect([figure("Required ready"), figure("Auto-fixable"), figure("Manual"), figure("Optional")]).toEqual([
      "1/4",
      "3",
      "1",
      "1",
    ]);
  });

  it("draws a window of thousands of next actions, each drawn row telling where it stands", () => {
    renderCheck(Array.from({ length: 3000 }, (_, n) => row({ id: `P${n}`, status: "Missing", installedVersion: "" })));
    const drawn = nextRows();
    expect(screen.getByText("3000 items")).toBeInTheDocument();
    expect(drawn.length).toBeLessThan(100);
    expect(drawn.map((r) => r.getAttribute("aria-posinset"))).toEqual([
      ...drawn.slice(0, -1).map((_, index) => String(index + 1)),
      "3000",
    ]);
    expect(drawn.at(-1)).toHaveAttribute("data-row-id", "P2999");
    expect(new Set(drawn.map((r) => r.getAttribute("aria-setsize")))).toEqual(new Set(["3000"]));
  });

  it("is clear for raid with only ready rows, and shows a recently fixed row as ready", () => {
    const { rerender } = renderCheck([row({ id: "Core" }), row({ id: "Timers", status: "Update Required" })], {
      recentlyFixed: ["Timers"],
    });
    const fixed = nextRows()[0]!;
    expect(within(fixed).getByText("Ready")).toBeInTheDocument();
    expect(within(fixed).queryByRole("button")).toBeNull();
    rerender({ summary: readinessModel([row({ id: "Core" }), row({ id: "Extra" })]), recentlyFixed: [] });
    expect(screen.getByTestId("hero-title")).toHaveTextContent("Raid setup is current.");
    expect(screen.getByTestId("hero-detail")).toHaveTextContent(
      "All 2 required addons, assets, and configs match the server toolkit.",
    );
    expect(screen.getByText("Nothing required")).toBeInTheDocument();
    expect(screen.getByText("You're clear for raid.")).toBeInTheDocument();
  });

  it("disables the hero while busy and names what runs", () => {
    renderCheck([row({ id: "Timers", status: "Missing" })], { busy: true });
    expect(
      hero()
        .getAllByRole("button")
        .map((b) => [b.textContent, (b as HTMLButtonElement).disabled]),
    ).toEqual([
      ["Updating…", true],
      ["Scanning…", true],
    ]);
    expect(within(nextRows()[0]!).getByRole("button")).toBeDisabled();
  });

  it("runs a row's action once until it ends, with the sweep over the row meanwhile", async () => {
    let finish = () => {};
    const onRowAction = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
    renderCheck([row({ id: "Timers", status: "Missing" })], { onRowAction });
    const button = within(nextRows()[0]!).getByRole("button");
    await userEvent.click(button);
    expect(button).toHaveTextContent("...");
    expect(button).toBeDisabled();
    expect(nextRows()[0]!.querySelector(".readiness-sweep")).not.toBeNull();
    await userEvent.click(button);
    expect(onRowAction).toHaveBeenCalledTimes(1);
    finish();
    await screen.findByRole("button", { name: "Install Timers" });
    expect(nextRows()[0]!.querySelector(".readiness-sweep")).toBeNull();
  });

  it("lists cleanup suggestions with keep and a remove that explains when it cannot", async () => {
    const suggestion = (id: string, canRemove: boolean, name = ""): CleanupSuggestion =>
      ({
        item: { id, kind: "addon", name },
        fingerprint: `fp-${id}`,
        installed: true,
        canRemove,
        details: `${id} is retired.`,
      }) as CleanupSuggestion;
    const suggestions = [suggestion("OldTimers", true, "Old Timers"), suggestion("Stuck", false)];
    const { onKeep } = renderCheck([row({ id: "Core" })], { cleanupSuggestions: suggestions });
    const section = within(screen.getByTestId("cleanup-section"));
    expect(section.getByText("2 items")).toBeInTheDocument();
    const [first, second] = section.getAllByTestId("cleanup-row");
    expect(first).toHaveTextContent("Old Timers · keep it if you still want it locally");
    expect(second).toHaveTextContent("Stuck · keep it if you still want it locally");
    expect(within(second!).getByRole("button", { name: "Remove Stuck" })).toBeDisabled();
    expect(within(second!).getByRole("button", { name: "Remove Stuck" })).toHaveAttribute(
      "title",
      "This item cannot be removed automatically",
    );
    await userEvent.click(within(first!).getByRole("button", { name: "Keep Old Timers" }));
    expect(onKeep).toHaveBeenCalledWith(suggestions[0]);
  });
});

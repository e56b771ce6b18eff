import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import type { ReadinessRow } from "@/features/readiness/model";
import { PackagesView } from "@/features/readiness/PackagesView";
import type { PackageDensity } from "@/features/readiness/usePackageListLayout";
import { row } from "@tests/fixtures/readinessRows";

const rows = [
  row({ id: "BossMods", name: "Boss Mods" }),
  row({
    id: "RaidTimers",
    name: "Raid Timers",
    status: "Update Required",
    installedVersion: "0.9.0",
    details: "Update to 1.0.0.",
  }),
  row({ id: "NoteBoard", name: "Note Board", required: false, status: "Optional Missing" }),
  row({
    id: "Odd",
    name: "Odd One",
    status: "Unknown",
    canInstall: false,
    source: "curseforgeFile",
    details: "No version found.",
  }),
  row({ id: "RaidIcons", name: "Raid Icons", kind: "asset", status: "Missing", installedVersion: "" }),
];

function Harness({
  onRowAction = vi.fn(),
  initial = "roomy" as PackageDensity,
  list = rows,
}: {
  onRowAction?: (r: ReadinessRow) => void;
  initial?: PackageDensity;
  list?: ReadinessRow[];
}) {
  const [density, setDensity] = useState<PackageDensity>(initial);
  const [expandedId, setExpandedId] = useState<string | null>(null);
  return (
    <PackagesView
      rows={list}
      cleanupSuggestions={[]}
      layout={{ density, setDensity, expandedId, setExpandedId }}
      actions={{
        recentlyFixed: ["BossMods"],
        handleRowAction: async (target) => onRowAction(target),
        keepSuggestion: vi.fn(),
        removeSuggestion: vi.fn(),
      }}
      busy={false}
    />
  );
}

const shownNames = () => screen.queryAllByTestId("row-name").map((name) => name.textContent);
const filter = (value: string) => document.querySelector(`[data-filter="${value}"]`) as HTMLElement;
const packageRow = (id: string) =>
  document.querySelector(`[data-testid="package-row"][data-row-id="${id}"]`) as HTMLElement;

describe("PackagesView", () => {
  it.each(["roomy", "compact"] as const)(
    "filters and searches with fixed counts in the %s density",
    async (density) => {
      render(<Harness initial={density} />);
      expect(screen.getByRole("heading", { name: "5 addons, assets & configs" })).toBeInTheDocument();
      await userEvent.click(filter("attention"));
      expect(shownNames()).toEqual(["Raid Timers", "Odd One", "Raid Icons"]);
      await userEvent.click(filter("attention"));
      expect(filter("attention")).toHaveAttribute("data-state", "on");
      await userEvent.type(screen.getByLabelText("Search packages"), "RAID");
      expect(shownNames()).toEqual(["Raid Timers", "Raid Icons"]);
      await userEvent.click(filter("asset"));
      expect(shownNames()).toEqual(["Raid Icons"]);
      await userEvent.click(filter("optional"));
      expect(shownNames()).toEqual([]);
      expect(screen.getByText("No packages match.")).toBeInTheDocument();
      expect(screen.getByText("Adjust the filters or search query.")).toBeInTheDocument();
      expect(
        [filter("all"), filter("attention"), filter("ready"), filter("optional")].map((f) => f.textContent),
      ).toEqual(["All 5", "Needs action 3", "Ready 1", "Optional 1"]);
      expect([filter("addon"), filter("asset"), filter("config")].map((f) => f.textContent)).toEqual([
        "Addons 4",
        "Assets 1",
        "Configs 0",
      ]);
    },
  );

  it.each([
    ["roomy", "aria-posinset", "aria-setsize", 0],
    ["compact", "aria-rowindex", null, 1],
  ] as const)(
    "draws a window of 5,000 rows in the %s density, each drawn row telling where it stands",
    async (density, placeAttribute, countAttribute, headerRows) => {
      const many = Array.from({ length: 5000 }, (_, n) => row({ id: `P${n}`, name: `Package ${n}` }));
      render(<Harness initial={density} list={many} />);
      const drawn = screen.getAllByTestId("package-row");
      expect(drawn.length).toBeLessThan(100);
      // The first and the last rows are always drawn, so Tab and Shift+Tab enter the list at either end.
      expect([drawn[0], drawn.at(-1)].map((r) => r?.getAttribute("data-row-id"))).toEqual(["P0", "P4999"]);
      const places = () => drawn.map((r) => Number(r.getAttribute(placeAttribute)) - headerRows);
      expect(places()).toEqual([
        ...places()
          .slice(0, -1)
          .map((_, index) => index + 1),
        5000,
      ]);
      const count = () =>
        countAttribute
          ? drawn[0]!.getAttribute(countAttribute)
          : document.querySelector("table")!.getAttribute("aria-rowcount");
      expect(count()).toBe(String(5000 + headerRows));

      // An open detail is an entry of its own, right after its row.
      await userEvent.click(drawn[1]!);
      const detail = screen.getByTestId("package-detail").closest(density === "roomy" ? "li" : "tr")!;
      expect(Number(detail.getAttribute(placeAttribute)) - headerRows).toBe(3);
      expect(Number(packageRow("P2").getAttribute(placeAttribute)) - headerRows).toBe(4);
      expect(count()).toBe(String(5001 + headerRows));
    },
  );

  it.each(["roomy", "compact"] as const)(
    "in the %s density Tab and Shift+Tab step to the next row even before scrolling has drawn it",
    async (density) => {
      const many = Array.from({ length: 5000 }, (_, n) => row({ id: `P${n}`, name: `Package ${n}` }));
      render(<Harness initial={density} list={many} />);
      const rowOfFocus = () =>
        document.activeElement?.closest('[data-testid="package-row"]')?.getAttribute("data-row-id");
      // Steps until focus leaves the row it is in.
      const stepOut = async (key: string) => {
        const from = rowOfFocus();
        do await userEvent.keyboard(key);
        while (rowOfFocus() === from);
      };
      const drawn = screen.getAllByTestId("package-row").map((r) => r.getAttribute("data-row-id"));
      // The last row of the drawn run before the spacer, and the list's last row, which is drawn alone.
      const lastOfRun = drawn.at(-2)!;
      packageRow(lastOfRun).focus();
      await stepOut("{Tab}");
      expect(rowOfFocus()).toBe(`P${Number(lastOfRun.slice(1)) + 1}`);
      packageRow("P4999").focus();
      await stepOut("{Shift>}{Tab}{/Shift}");
      expect(rowOfFocus()).toBe("P4998");
    },
  );

  it("opens one detail panel at a time, by click or key, and keeps it across densities", async () => {
    render(<Harness />);
    expect(within(packageRow("Odd")).getByTestId("detail-toggle")).toHaveTextContent("Details");
    await userEvent.click(packageRow("Odd"));
    const detail = () => screen.getByTestId("package-detail");
    const fields = () => [...detail().querySelectorAll("dd")].map((dd) => [dd.dataset.field, dd.textContent]);
    expect(fields()).toEqual([
      ["Kind", "ADDON"],
      ["Source", "curseforgeFile"],
      ["Installed", "1.0.0"],
      ["Latest", "1.0.0"],
      ["Required", "Yes"],
      ["Status", "Unknown"],
      ["Notes", "No version found."],
    ]);
    expect(within(packageRow("Odd")).getByTestId("detail-toggle")).toHaveTextContent("Hide");
    await userEvent.click(screen.getByRole("radio", { name: "Compact" }));
    expect(fields()[6]).toEqual(["Notes", "No version found."]);
    packageRow("RaidIcons").focus();
    await userEvent.keyboard("{Enter}");
    expect(screen.getAllByTestId("package-detail")).toHaveLength(1);
    expect(fields()[0]).toEqual(["Kind", "ASSET"]);
    expect(fields()[2]).toEqual(["Installed", "—"]);
    await userEvent.keyboard(" ");
    expect(screen.queryByTestId("package-detail")).toBeNull();
    await userEvent.click(screen.getByRole("radio", { name: "Compact" }));
    expect(screen.getByRole("radio", { name: "Compact" })).toHaveAttribute("data-state", "on");
  });

  it("runs an action from its button without toggling the row, and marks a recently fixed row", async () => {
    const onRowAction = vi.fn();
    render(<Harness onRowAction={onRowAction} initial="compact" />);
    await userEvent.click(within(packageRow("RaidTimers")).getByRole("button", { name: "Update Raid Timers" }));
    expect(onRowAction).toHaveBeenCalledWith(rows[1]);
    expect(screen.queryByTestId("package-detail")).toBeNull();
    expect(within(packageRow("RaidIcons")).getByRole("button")).toHaveTextContent("Import");
    expect(packageRow("BossMods")).toHaveClass("readiness-fixed");
    expect(packageRow("NoteBoard")).toHaveTextContent("Note Board · optional");
  });
});

import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { TooltipProvider } from "@/kit/tooltip";
import { AddonUpdatesPanel } from "@/features/addon-updates/AddonUpdatesCard";
import { formatRelativeTime } from "@/shared/relativeTime";
import type { AddonUpdateCheck, AddonUpdateStatus, PackageStatusWord } from "@/native/records";
import { installBridge, type Answer } from "@tests/standInBridge";
import { testFrame } from "@tests/testFrame";

const RETAIL = "/home/raider/Games/wow/_retail_";

const row = (id: string, status: PackageStatusWord, extra: Partial<AddonUpdateStatus> = {}): AddonUpdateStatus => ({
  id,
  name: `${id} Addon`,
  requiredVersion: "1.2.0",
  installedVersion: "1.1.0",
  status,
  canInstall: true,
  needsUpdate: status !== "Ready",
  details: "",
  installTargets: [id],
  ...extra,
});

const checkOf = (addons: AddonUpdateStatus[], extra: Partial<AddonUpdateCheck> = {}): AddonUpdateCheck => ({
  addons,
  toolkitVersion: "2026.12.1",
  pendingCount: addons.filter((each) => each.needsUpdate).length,
  warnings: [],
  checkedAt: new Date().toISOString(),
  retailPath: RETAIL,
  ...extra,
});

function showPanel(answers: Record<string, Answer>, wowPath = RETAIL) {
  const { calls } = installBridge(answers);
  const { frame, setStatus, wrapper } = testFrame();
  frame.setWowPath(wowPath);
  render(
    <TooltipProvider>
      <AddonUpdatesPanel />
    </TooltipProvider>,
    { wrapper },
  );
  const rerender = (path: string) => frame.setWowPath(path);
  return { calls, setStatus, rerender };
}

afterEach(() => {
  delete window.quillmarrow;
});

describe("AddonUpdatesCard", () => {
  it("shows the waiting state before the first answer, claiming nothing", async () => {
    showPanel({ check_qmw_addon_updates: () => new Promise(() => {}) });
    expect(screen.getByText("Checking Quillmarrow addons…")).toBeInTheDocument();
    expect(screen.getByText("Scanning…")).toBeInTheDocument();
    expect(screen.getByText("Checking")).toBeInTheDocument();
    expect(screen.queryByText(/Ready|up to date/)).toBeNull();
    expect(screen.getByText(/Sync server data to populate Quillmarrow-managed addons\./)).toBeInTheDocument();
    expect(screen.getByRole("button", { name: /Rescan/ })).toBeDisabled();
  });

  it("shows a refused check as its warning, checked just now, and never as up to date", async () => {
    showPanel({
      check_qmw_addon_updates: () => {
        throw "command check_qmw_addon_updates failed";
      },
    });
    expect(await screen.findByRole("alert")).toHaveTextContent("command check_qmw_addon_updates failed");
    expect(screen.getByText("checked just now")).toBeInTheDocument();
    expect(screen.getByText("Could not check Quillmarrow addons")).toBeInTheDocument();
    expect(screen.getByText("Not checked")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Update addons" })).toBeDisabled();
    expect(screen.queryByText(/Ready|up to date/)).toBeNull();
  });

  it("says there are no managed addons only when a check answered with none", async () => {
    showPanel({ check_qmw_addon_updates: () => checkOf([]) });
    expect(await screen.findByText("No Quillmarrow-managed addons yet")).toBeInTheDocument();
    expect(screen.getByText("Ready")).toBeInTheDocument();
  });

  it.each([
    [
      [row("Raid", "Update Required"), row("Companion", "Ready")],
      "1 Quillmarrow addon need attention",
      "Update 1 addon",
    ],
    [
      [row("Raid", "Update Required"), row("Extra", "Missing")],
      "2 Quillmarrow addons need attention",
      "Update 2 addons",
    ],
    [[row("Companion", "Ready")], "Quillmarrow addons are ready", "All addons up to date"],
  ])("words the headline and action for the pending count", async (addons, title, action) => {
    showPanel({ check_qmw_addon_updates: () => checkOf(addons) });
    expect(await screen.findByText(title)).toBeInTheDocument();
    const button = screen.getByRole("button", { name: action });
    if (action === "All addons up to date") expect(button).toBeDisabled();
    else await waitFor(() => expect(button).toBeEnabled());
    expect(screen.getByText(/^toolkit v2026\.12\.1 · checked just now$/)).toBeInTheDocument();
  });

  it("shows each row's versions and the badge of its status", async () => {
    showPanel({
      check_qmw_addon_updates: () =>
        checkOf([
          row("Raid", "Update Required"),
          row("Extra", "Optional Missing", { installedVersion: undefined, requiredVersion: "" }),
          row("Odd", "Unknown", { needsUpdate: false }),
        ]),
    });
    const rows = await screen.findAllByTestId("addon-update-row");
    expect(rows.map((each) => each.textContent)).toEqual([
      "Raid Addon1.1.0 → 1.2.0Update",
      "Extra Addonnot installed → —Optional",
      "Odd Addon1.1.0 → 1.2.0Unknown",
    ]);
  });

  it("checks without a folder, keeps the action off and says why", async () => {
    const { calls } = showPanel({ check_qmw_addon_updates: () => checkOf([row("Raid", "Missing")]) }, "");
    const action = await screen.findByRole("button", { name: "Update 1 addon" });
    expect(action).toBeDisabled();
    expect(calls[0]).toEqual({ name: "check_qmw_addon_updates", args: {} });
    await userEvent.hover(action.parentElement!);
    expect((await screen.findAllByText("Select your WoW folder first")).length).toBeGreaterThan(0);
  });

  it("updates with the folder, puts the batch message on the status line and checks again", async () => {
    let pending = [row("Raid", "Update Required")];
    const { calls, setStatus } = showPanel({
      check_qmw_addon_updates: () => checkOf(pending, { warnings: ["first", "second"] }),
      update_qmw_addons: () => {
        pending = [row("Raid", "Ready")];
        return {
          successes: [],
          failures: [],
          skipped: [],
          message: "Install finished: 1 installed, 0 failed, 0 skipped.",
        };
      },
    });
    expect(await screen.findByRole("alert")).toHaveTextContent("first · second");
    await userEvent.click(await screen.findByRole("button", { name: "Update 1 addon" }));
    expect(await screen.findByText("Quillmarrow addons are ready")).toBeInTheDocument();
    expect(setStatus).toHaveBeenCalledWith("Install finished: 1 installed, 0 failed, 0 skipped.");
    expect(calls.map((call) => call.name)).toEqual([
      "check_qmw_addon_updates",
      "update_qmw_addons",
      "check_qmw_addon_updates",
    ]);
    expect(calls[1].args).toEqual({ retailPath: RETAIL });
  });

  it("puts a refused update on the status line and checks again when the folder changes", async () => {
    const { calls, setStatus, rerender } = showPanel({
      check_qmw_addon_updates: () => checkOf([row("Raid", "Missing")]),
      update_qmw_addons: () => {
        throw "Install failed badly";
      },
    });
    await userEvent.click(await screen.findByRole("button", { name: "Update 1 addon" }));
    await waitFor(() => expect(setStatus).toHaveBeenCalledWith("Install failed badly"));
    act(() => rerender("/other/_retail_"));
    await waitFor(() =>
      expect(calls.at(-1)).toEqual({ name: "check_qmw_addon_updates", args: { retailPath: "/other/_retail_" } }),
    );
  });
});

describe("formatRelativeTime", () => {
  const now = Date.parse("2026-12-15T12:00:00Z");
  it.each([
    [null, "never"],
    ["", "never"],
    ["soon", "soon"],
    ["2026-12-15T11:59:30Z", "just now"],
    ["2026-12-15T11:15:00Z", "45m ago"],
    ["2026-12-15T09:00:01Z", "2h ago"],
    ["2026-12-12T11:00:00Z", "3d ago"],
  ])("%s reads %s", (value, text) => {
    expect(formatRelativeTime(value, now)).toBe(text);
  });
  it("writes older times as a date", () => {
    expect(formatRelativeTime("2026-10-01T12:00:00Z", now)).toBe(new Date("2026-10-01T12:00:00Z").toLocaleDateString());
  });
});

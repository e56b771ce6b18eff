// The views inside the real frame, against a stand-in bridge that answers only what the native
// side has: commands it lacks reject as the shell rejects them.
import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { App } from "@/app/App";
import { frameAnswers } from "@tests/fixtures/frameAnswers";
import { managedPackage, packageStatus } from "@tests/fixtures/records";
import { installBridge, type Answer } from "@tests/standInBridge";

const RETAIL = "/home/raider/.wine/drive_c/Program Files (x86)/World of Warcraft/_retail_";
const pkg = (id: string, name: string) => managedPackage({ id, name, source: { type: "githubRepository" } });

const answers = (): Record<string, Answer> =>
  frameAnswers({
    retailPath: RETAIL,
    statuses: [
      packageStatus(pkg("RaidTimers", "Raid Timers"), {
        status: "Update Required",
        installedVersion: "0.9.0",
        details: "Installed 0.9.0, required 1.0.0.",
      }),
      packageStatus(pkg("BossMods", "Boss Mods"), { details: "Installed." }),
    ],
    cleanupSuggestions: [
      {
        item: { id: "OldTimers", kind: "addon", name: "Old Timers" },
        fingerprint: "fp",
        installed: true,
        canRemove: true,
        details: "Replaced by Raid Timers.",
      },
    ],
    latestCheckedAt: "2026-12-15T18:00:00Z",
    summary: "1 required package needs attention.",
  });

const statusText = () => screen.getByTestId("status-text");

beforeEach(() => {
  localStorage.clear();
  localStorage.setItem("qmw.tour.complete", "1");
});
afterEach(() => {
  delete window.quillmarrow;
});

describe("Raid Check in the frame", () => {
  it("runs the first-run setup, then scans with the folder and shows the rows needing attention", async () => {
    const { calls } = installBridge(answers());
    render(<App />);
    await userEvent.click(await screen.findByRole("button", { name: "Get started" }));
    await userEvent.click(screen.getByRole("button", { name: "Auto-detect" }));
    await userEvent.click(await screen.findByRole("button", { name: "Continue" }));
    expect(localStorage.getItem("qmw.firstrun.complete")).toBe("1");
    expect(await screen.findByText("Raid setup needs attention.")).toBeInTheDocument();
    await waitFor(() => expect(calls.filter((call) => call.name === "scan").length).toBeGreaterThanOrEqual(2));
    expect(calls.filter((call) => call.name === "scan").at(-1)?.args).toEqual({ retailPath: RETAIL });
    const rows = screen.getAllByTestId("next-action");
    expect(rows.map((row) => within(row).getByTestId("row-name").textContent)).toEqual(["Raid Timers"]);
  });

  it.each([
    ["Update Raid Timers", "install_package"],
    ["Update all (1)", "install_where"],
    ["Keep Old Timers", "keep_retired_item"],
    ["Remove Old Timers", "remove_retired_item"],
  ])(
    "shows a missing native command behind %s as the status-line error and keeps the rows",
    async (button, command) => {
      localStorage.setItem("qmw.firstrun.complete", "1");
      installBridge(answers());
      render(<App />);
      const target = await screen.findByRole("button", { name: button });
      await waitFor(() => expect(target).toBeEnabled());
      await userEvent.click(target);
      await waitFor(() => expect(statusText()).toHaveTextContent(`command ${command} not found`));
      expect(screen.getByText("Raid setup needs attention.")).toBeInTheDocument();
      expect(screen.getAllByTestId("next-action")).toHaveLength(1);
      expect(screen.getByTestId("cleanup-section")).toBeInTheDocument();
      expect(screen.getByRole("button", { name: "Scan now" })).toBeEnabled();
    },
  );
});

describe("Packages in the frame", () => {
  it("keeps the package list as the player left it when they come back to it", async () => {
    localStorage.setItem("qmw.firstrun.complete", "1");
    installBridge(answers());
    render(<App />);
    const navigation = within(screen.getByRole("navigation", { name: "Workspace" }));
    const packageRow = (id: string) =>
      document.querySelector(`[data-testid="package-row"][data-row-id="${id}"]`) as HTMLElement;

    await userEvent.click(navigation.getByRole("button", { name: /Packages/ }));
    await userEvent.click(await screen.findByRole("radio", { name: "Compact" }));
    await userEvent.click(within(packageRow("BossMods")).getByText("Boss Mods"));
    expect(packageRow("BossMods")).toHaveAttribute("aria-expanded", "true");
    await userEvent.click(navigation.getByRole("button", { name: /Raid Check/ }));
    await userEvent.click(navigation.getByRole("button", { name: /Packages/ }));
    expect(screen.getByRole("radio", { name: "Compact" })).toBeChecked();
    expect(packageRow("BossMods")).toHaveAttribute("aria-expanded", "true");
  });
});

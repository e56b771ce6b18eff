import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { App } from "@/app/App";
import { frameAnswers } from "@tests/fixtures/frameAnswers";
import { installableAsScanned, viewer } from "@tests/fixtures/records";
import type { PackageStatusWord } from "@/native/records";
import { installBridge, type Answer } from "@tests/standInBridge";
import { isolate } from "@/kit/isolate";

const RETAIL = "/home/raider/Games/World of Warcraft/_retail_";
const signedOut = viewer();

const baseAnswers = (): Record<string, Answer> => frameAnswers({ retailPath: RETAIL });

const statusText = () => screen.getByTestId("status-text");
// Start-up runs after the first frame and puts its own busy text on the line; an action clicked
// before that would see its text replaced, so the tests of an action's text wait for it first.
const startUpDone = () => waitFor(() => expect(statusText()).toHaveTextContent("Set up Quillmarrow."));

beforeEach(() => {
  localStorage.clear();
  localStorage.setItem("qmw.firstrun.complete", "1");
  localStorage.setItem("qmw.tour.complete", "1");
});
afterEach(() => {
  delete window.quillmarrow;
});

describe("App", () => {
  const pkg = (id: string) => ({
    id,
    name: id,
    kind: "addon",
    version: "1.0.0",
    required: true,
    source: { type: "github" },
  });
  const row = (id: string, status: PackageStatusWord) => ({
    package: pkg(id),
    status,
    installedVersion: null,
    isInstalled: false,
    canInstall: true,
    installable: installableAsScanned(status, true),
    details: "",
  });
  const scanWith = (statuses: unknown[]) => () => ({ ...(baseAnswers().scan({}) as object), statuses });

  it.each([
    ["ready", [row("BossMods", "Ready")], "Ready to raid."],
    ["needing attention", [row("BossMods", "Missing")], "Raid check needs attention."],
    ["without rows", [], "Set up Quillmarrow."],
  ])("hands the line back to the readiness state after a quiet start-up scan %s", async (_, statuses, expected) => {
    const { calls } = installBridge({ ...baseAnswers(), scan: scanWith(statuses) });
    render(<App />);
    await waitFor(() => expect(statusText()).toHaveTextContent(expected));
    expect(screen.getByTestId("status-folder")).toHaveTextContent("World of Warcraft/_retail_");
    expect(calls.find((call) => call.name === "scan")?.args).toEqual({ retailPath: RETAIL });
    expect(calls.find((call) => call.name === "resolve_wow_path")?.args).toEqual({});
  });

  it.each([
    ["the folder", ["resolve_wow_path", "auth_viewer"]],
    ["the viewer", ["auth_viewer", "resolve_wow_path"]],
  ])(
    "asks for the folder and the viewer together, and scans that folder once both have answered, %s first",
    async (_, order) => {
      const answer: Record<string, (value: unknown) => void> = {};
      const held = (name: string) => () => new Promise((resolve) => (answer[name] = resolve));
      const { callsOf } = installBridge({
        ...baseAnswers(),
        resolve_wow_path: held("resolve_wow_path"),
        auth_viewer: held("auth_viewer"),
      });
      render(<App />);
      await waitFor(() => expect(Object.keys(answer).sort()).toEqual(["auth_viewer", "resolve_wow_path"]));
      const answers = { resolve_wow_path: RETAIL, auth_viewer: signedOut };
      await act(async () => answer[order[0]!]!(answers[order[0] as keyof typeof answers]));
      expect(callsOf("scan")).toEqual([]);
      await act(async () => answer[order[1]!]!(answers[order[1] as keyof typeof answers]));
      await waitFor(() => expect(callsOf("scan").map((call) => call.args)).toEqual([{ retailPath: RETAIL }]));
    },
  );

  it("asks at the next start-up for the folder the player chose, which another choice replaces", async () => {
    const CHOSEN = "/mnt/games/World of Warcraft/_retail_";
    const answers = (): Record<string, Answer> => ({
      ...baseAnswers(),
      resolve_wow_path: (args) => (args as { requestedPath?: string }).requestedPath ?? null,
      "plugin:dialog|open": () => CHOSEN,
      normalize_wow_path: (args) => (args as { path: string }).path,
    });
    const first = installBridge(answers());
    const { unmount } = render(<App />);
    await startUpDone();
    expect(first.callsOf("resolve_wow_path")[0]?.args).toEqual({});
    await userEvent.click(screen.getByText("Settings"));
    await userEvent.click(screen.getByRole("button", { name: "Browse" }));
    await waitFor(() => expect(statusText()).toHaveTextContent("WoW folder selected."));
    unmount();

    const second = installBridge(answers());
    const { unmount: unmountAgain } = render(<App />);
    await waitFor(() => expect(second.callsOf("scan")[0]?.args).toEqual({ retailPath: CHOSEN }));
    expect(second.callsOf("resolve_wow_path")[0]?.args).toEqual({ requestedPath: CHOSEN });
    await userEvent.click(screen.getByText("Settings"));
    const input = screen.getByLabelText("World of Warcraft _retail_ folder");
    await userEvent.clear(input);
    await userEvent.type(input, "/srv/wow/_retail_");
    unmountAgain();

    const third = installBridge(answers());
    render(<App />);
    await waitFor(() =>
      expect(third.callsOf("resolve_wow_path")[0]?.args).toEqual({ requestedPath: "/srv/wow/_retail_" }),
    );
  });

  it("says the Raid Check is checking while the start-up scan waits, and never that all is clear", async () => {
    let failScan: (reason: string) => void = () => {};
    const { callsOf } = installBridge({ ...baseAnswers(), scan: () => new Promise((_, fail) => (failScan = fail)) });
    render(<App />);
    // From the first view on: the start-up reads the folder before it scans.
    expect(screen.getByTestId("hero-title")).toHaveTextContent("Checking your raid setup…");
    await waitFor(() => expect(callsOf("scan")).toHaveLength(1));
    expect(screen.getByTestId("hero-title")).toHaveTextContent("Checking your raid setup…");
    expect(screen.getByText("Nothing checked yet.")).toBeInTheDocument();
    expect(screen.queryByText("You're clear for raid.")).toBeNull();

    // A scan that fails leaves the folder set and says nothing was checked.
    await act(async () => failScan("Server data request timed out."));
    await waitFor(() => expect(screen.getByTestId("hero-title")).toHaveTextContent("Raid setup not checked yet."));
    expect(screen.queryByText("Connect your WoW folder.")).toBeNull();
    expect(screen.queryByText("You're clear for raid.")).toBeNull();
    expect(statusText()).toHaveTextContent("Server data request timed out.");
  });

  it("leaves no busy text behind after the first-run setup, a sync or an install that said nothing", async () => {
    localStorage.removeItem("qmw.firstrun.complete");
    let statuses = [row("BossMods", "Missing")];
    let held: Promise<void> | null = null;
    installBridge({
      ...baseAnswers(),
      scan: async () => {
        await held;
        return scanWith(statuses)();
      },
      install_package: () => ({ message: "", successes: [], failures: [], skipped: [] }),
    });
    render(<App />);
    await userEvent.click(await screen.findByRole("button", { name: "Get started" }));
    await userEvent.click(screen.getByRole("button", { name: "Auto-detect" }));
    await userEvent.click(await screen.findByRole("button", { name: "Continue" }));
    await waitFor(() => expect(statusText()).toHaveTextContent(/^Raid check needs attention\.$/));

    await userEvent.click(await screen.findByRole("button", { name: "Install BossMods" }));
    await waitFor(() => expect(screen.queryByText("Install BossMods…")).toBeNull());
    expect(statusText()).toHaveTextContent(/^Raid check needs attention\.$/);

    // While the sync runs the line says so; once it ends, the readiness state it found.
    let release: () => void = () => {};
    held = new Promise((resolve) => (release = resolve));
    statuses = [row("BossMods", "Ready")];
    await userEvent.click(screen.getByText("Settings"));
    await userEvent.click(screen.getByRole("button", { name: "Sync" }));
    expect(statusText()).toHaveTextContent("Syncing server data…");
    release();
    await waitFor(() => expect(statusText()).toHaveTextContent(/^Ready to raid\.$/));
  });

  it("keeps what an operation said over the readiness state", async () => {
    installBridge({
      ...baseAnswers(),
      scan: scanWith([row("BossMods", "Missing")]),
      install_package: () => ({
        message: "Install finished: 1 installed, 0 failed, 0 skipped.",
        successes: ["BossMods"],
        failures: [],
        skipped: [],
      }),
    });
    render(<App />);
    await userEvent.click(await screen.findByRole("button", { name: "Install BossMods" }));
    await waitFor(() => expect(statusText()).toHaveTextContent("Install finished: 1 installed, 0 failed, 0 skipped."));
  });

  it.each([
    ["skipped with Escape", [] as string[]],
    ["ended and its closing dialog dismissed with Escape", Array.from({ length: 8 }, () => "{ArrowRight}")],
  ])("takes the player back to Settings and its Replay tour button when the tour is %s", async (_, steps) => {
    installBridge(baseAnswers());
    render(<App />);
    await startUpDone();
    await userEvent.click(screen.getByText("Settings"));
    screen.getByRole("button", { name: "Replay tour" }).focus();
    await userEvent.keyboard("{Enter}");
    // The tour opens on the Raid Check, away from the button that opened it.
    await waitFor(() => expect(screen.queryByRole("button", { name: "Replay tour" })).toBeNull());
    for (const step of steps) await userEvent.keyboard(step);
    if (steps.length > 0) await screen.findByRole("heading", { name: "You're all set." });
    await userEvent.keyboard("{Escape}");
    await waitFor(() => expect(screen.getByRole("button", { name: "Replay tour" })).toHaveFocus());
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("leaves the finished tour for the Raid Check with focus on its main region", async () => {
    installBridge(baseAnswers());
    render(<App />);
    await startUpDone();
    await userEvent.click(screen.getByText("Settings"));
    await userEvent.click(screen.getByRole("button", { name: "Replay tour" }));
    for (let step = 0; step < 8; step += 1) await userEvent.keyboard("{ArrowRight}");
    await userEvent.click(await screen.findByRole("button", { name: "Go to Raid Check" }));
    await waitFor(() => expect(document.querySelector("main")).toHaveFocus());
    expect(document.querySelector("[data-view]")).toHaveAttribute("data-view", "check");
  });

  it("asks the shell nothing before the first frame, and opens the first view without its entrance", async () => {
    document.documentElement.setAttribute("data-first-view", "");
    const { calls } = installBridge(baseAnswers());
    render(<App />);
    expect(calls).toEqual([]);
    await waitFor(() => expect(calls.map((call) => call.name)).toContain("resolve_wow_path"));
    expect(document.documentElement.hasAttribute("data-first-view")).toBe(true);

    // The next view enters as usual; coming back to the current one changes nothing.
    await userEvent.click(document.querySelector<HTMLElement>("[data-tour=nav-check]")!);
    expect(document.documentElement.hasAttribute("data-first-view")).toBe(true);
    await userEvent.click(document.querySelector<HTMLElement>("[data-tour=nav-packages]")!);
    expect(document.documentElement.hasAttribute("data-first-view")).toBe(false);
  });

  it("keeps the viewer of a sign-in when a viewer read asked before it answers after it", async () => {
    const officer = {
      state: "signed-in",
      tier: "officer",
      username: "Sample Officer",
      roles: ["Officer"],
      method: "discord",
    };
    let answerOlderRead: (viewer: unknown) => void = () => {};
    let reads = 0;
    installBridge({
      ...baseAnswers(),
      // The start-up read, then the read after the start-up scan, which answers late.
      auth_viewer: () => {
        reads += 1;
        if (reads === 1) return signedOut;
        if (reads === 2) return new Promise((resolve) => (answerOlderRead = resolve));
        return officer;
      },
      auth_sign_in_discord: () => officer,
    });
    render(<App />);
    await waitFor(() => expect(reads).toBe(2));
    const banner = await screen.findByRole("region", { name: "Sign in to unlock guild tools" });
    await userEvent.click(within(banner).getByRole("button", { name: "Sign in" }));
    await waitFor(() => expect(statusText()).toHaveTextContent(`Signed in as ${isolate("Sample Officer")}.`));
    await waitFor(() => expect(reads).toBe(3));

    await act(async () => answerOlderRead(signedOut));
    expect(document.querySelector(".qmw-account-sub")).toHaveTextContent("Officer access");
    expect(screen.queryByRole("region", { name: "Sign in to unlock guild tools" })).toBeNull();
  });

  it("shows a command that does not exist yet as the status-line error", async () => {
    const answers = baseAnswers();
    delete answers.scan;
    installBridge(answers);
    render(<App />);
    await waitFor(() => expect(statusText()).toHaveTextContent("command scan not found"));
  });

  it("keeps a keyboard sign-in's focus: on the cancel while it waits, in the main region once the banner goes", async () => {
    let finish: (viewer: unknown) => void = () => {};
    const officer = viewer({ state: "signed-in", tier: "officer", username: "Sample Officer", method: "discord" });
    let reads = 0;
    installBridge({
      ...baseAnswers(),
      auth_viewer: () => (reads++ < 2 ? signedOut : officer),
      auth_sign_in_discord: () => new Promise((resolve) => (finish = resolve)),
    });
    render(<App />);
    await startUpDone();
    const banner = await screen.findByRole("region", { name: "Sign in to unlock guild tools" });
    within(banner).getByRole("button", { name: "Sign in" }).focus();
    await userEvent.keyboard("{Enter}");
    expect(document.activeElement).toBe(within(banner).getByRole("button", { name: "Cancel" }));
    await act(async () => finish(officer));
    await waitFor(() => expect(screen.queryByRole("region", { name: "Sign in to unlock guild tools" })).toBeNull());
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole("main")));
  });

  it("treats a cancelled sign-in as a cancellation, not an error", async () => {
    let reject: (reason: string) => void = () => {};
    const { calls } = installBridge({
      ...baseAnswers(),
      auth_sign_in_discord: () => new Promise((_, fail) => (reject = fail)),
      auth_cancel_sign_in: () => {
        reject("Sign-in cancelled.");
        return null;
      },
    });
    render(<App />);
    await startUpDone();
    const banner = await screen.findByRole("region", { name: "Sign in to unlock guild tools" });
    await userEvent.click(within(banner).getByRole("button", { name: "Sign in" }));
    expect(statusText()).toHaveTextContent("Opening Discord sign-in… complete it in your browser, or click Cancel.");
    await userEvent.click(within(banner).getByRole("button", { name: "Cancel" }));
    await waitFor(() => expect(statusText()).toHaveTextContent("Discord sign-in cancelled."));
    expect(document.querySelector(".signin-banner-error")).toBeNull();
    expect(calls.filter((call) => call.name === "auth_cancel_sign_in")).toHaveLength(1);
  });

  it("keeps the whole sign-in failure for the banner's line and the cards, and the first line in the status", async () => {
    installBridge({
      ...baseAnswers(),
      auth_sign_in_discord: () => Promise.reject("Sign-in timed out.\n\nFix: try again"),
    });
    render(<App />);
    await startUpDone();
    const banner = await screen.findByRole("region", { name: "Sign in to unlock guild tools" });
    await userEvent.click(within(banner).getByRole("button", { name: "Sign in" }));
    await waitFor(() => expect(statusText()).toHaveTextContent(/^Sign-in timed out\.$/));
    expect(document.querySelector(".signin-banner-error")).toHaveTextContent(/^Sign-in timed out\.$/);
  });

  it("hides the sign-in banner for good once dismissed", async () => {
    installBridge(baseAnswers());
    const { unmount } = render(<App />);
    const banner = await screen.findByRole("region", { name: "Sign in to unlock guild tools" });
    await userEvent.click(within(banner).getByRole("button", { name: "Dismiss sign-in banner" }));
    expect(screen.queryByRole("region", { name: "Sign in to unlock guild tools" })).toBeNull();
    unmount();
    render(<App />);
    await act(async () => {});
    expect(screen.queryByRole("region", { name: "Sign in to unlock guild tools" })).toBeNull();
  });

  it("hides the update banner for the dismissed version only", async () => {
    installBridge({
      ...baseAnswers(),
      check_app_update: () => ({
        currentVersion: "0.3.5",
        latest: { version: "1.2.0" },
        updateAvailable: true,
        warnings: [],
        checkedAt: "",
        supported: true,
      }),
    });
    render(<App />);
    const banner = await screen.findByRole("status", { name: "Update available" });
    await userEvent.click(within(banner).getByRole("button", { name: "Dismiss update notice" }));
    expect(screen.queryByRole("status", { name: "Update available" })).toBeNull();
  });
});

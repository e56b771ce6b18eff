import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { TooltipProvider } from "@/kit/tooltip";
import type { BridgeEvent } from "@/native/bridge";
import { UpdateCard } from "@/features/app-update/UpdateCard";
import { UpdateBanner } from "@/features/app-update/UpdateBanner";
import { formatBytes } from "@/features/app-update/format";
import { cardHead, phaseAfterProgress, progressLine } from "@/features/app-update/cardModel";
import type { AppRelease, AppUpdateProgress, AppUpdateStatus, StagedAppUpdate } from "@/native/records";
import { installBridge, type Answer } from "@tests/standInBridge";

const release = (extra: Partial<AppRelease> = {}): AppRelease => ({
  platform: "linux",
  version: "0.3.6",
  url: "https://updates.example/Quillmarrow-Setup.sh",
  sha256: "a".repeat(64),
  notes: "Faster scans.",
  publishedAt: new Date(Date.now() - 90 * 60_000).toISOString(),
  sizeBytes: 52_428_800,
  ...extra,
});

const statusOf = (extra: Partial<AppUpdateStatus> = {}): AppUpdateStatus => ({
  currentVersion: "0.3.5",
  latest: release(),
  updateAvailable: true,
  warnings: [],
  checkedAt: new Date().toISOString(),
  source: "https://svc/v1/app/linux/latest",
  supported: true,
  ...extra,
});

const stagedRecord: StagedAppUpdate = {
  version: "0.3.6",
  installerPath: "/data/Quillmarrow/Updates/0.3.6/Quillmarrow-Setup.sh",
  sha256: "a".repeat(64),
  sizeBytes: 1024,
  stagedAt: "2026-12-15T10:00:00+00:00",
};

const progress = (phase: string, extra: Partial<AppUpdateProgress> = {}): AppUpdateProgress => ({
  version: "0.3.6",
  downloadedBytes: 0,
  percent: null,
  phase,
  ...extra,
});

// The stand-in bridge, with progress events the test sends itself.
function showCard(answers: Record<string, Answer>) {
  const { calls } = installBridge(answers);
  const handlers: ((event: BridgeEvent) => void)[] = [];
  window.quillmarrow!.listen = async (channel, handler) => {
    if (channel === "app-update://progress") handlers.push(handler);
    return () => handlers.splice(handlers.indexOf(handler), 1);
  };
  const send = (payload: AppUpdateProgress) =>
    act(() => handlers.forEach((handler) => handler({ event: "app-update://progress", payload })));
  const setStatus = vi.fn();
  const view = render(
    <TooltipProvider>
      <UpdateCard appVersion="0.3.5" setStatus={setStatus} />
    </TooltipProvider>,
  );
  return { calls, send, setStatus, handlers, view };
}

// A promise the test settles when it wants the command to answer.
function pending<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((ok, fail) => {
    resolve = ok;
    reject = fail;
  });
  return { promise, resolve, reject };
}

describe("app update card", () => {
  it("checks when shown, downloads with progress, installs and keeps its buttons disabled", async () => {
    const download = pending<StagedAppUpdate>();
    const { calls, send, setStatus } = showCard({
      check_app_update: () => statusOf(),
      download_app_update: () => download.promise,
      install_app_update: () => null,
    });
    expect(await screen.findByText("Quillmarrow 0.3.6 is available")).toBeInTheDocument();
    expect(screen.getByText("current v0.3.5 → v0.3.6 · Published 1h ago · 50 MB")).toBeInTheDocument();
    expect(setStatus).toHaveBeenLastCalledWith("Update available: Quillmarrow 0.3.6");
    expect(screen.getByText("Installer link")).toHaveAttribute("href", release().url);
    expect(screen.getByText("Release notes")).toBeInTheDocument();

    await userEvent.click(screen.getByRole("button", { name: "Download update" }));
    expect(screen.getByText("Preparing… · —")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Download update" })).toBeDisabled();

    send(progress("downloading", { downloadedBytes: 1536, totalBytes: 10_240, percent: 15 }));
    expect(screen.getByText("Downloading… · 1.5 KB / 10 KB")).toBeInTheDocument();
    expect(screen.getByRole("progressbar")).toHaveAttribute("aria-valuenow", "15");
    send(progress("verifying", { downloadedBytes: 10_240, totalBytes: 10_240, percent: 100 }));
    expect(screen.getByText("Verifying signature… · 10 KB / 10 KB")).toBeInTheDocument();

    await act(async () => download.resolve(stagedRecord));
    expect(setStatus).toHaveBeenLastCalledWith("Quillmarrow 0.3.6 ready to install.");
    expect(screen.getByText("Staged 0.3.6")).toBeInTheDocument();
    expect(screen.queryByTestId("app-update-progress")).not.toBeInTheDocument();

    await userEvent.click(screen.getByRole("button", { name: "Install & restart" }));
    expect(calls.find((call) => call.name === "install_app_update")?.args).toEqual({
      staged: stagedRecord,
      mode: "silent",
    });
    await waitFor(() => expect(setStatus).toHaveBeenLastCalledWith("Installing Quillmarrow 0.3.6…"));
    send(progress("staged", { message: "Installer verified and staged." }));
    expect(screen.getByRole("button", { name: "Install & restart" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Discard" })).toBeDisabled();
  });

  it("moves straight to staged on a cached event and fills the bar to at most 100", async () => {
    const download = pending<StagedAppUpdate>();
    const { send } = showCard({ check_app_update: () => statusOf(), download_app_update: () => download.promise });
    await userEvent.click(await screen.findByRole("button", { name: "Download update" }));

    send(progress("downloading", { downloadedBytes: 4096 }));
    expect(screen.getByText("Downloading… · 4.0 KB")).toBeInTheDocument();
    expect(screen.getByRole("progressbar")).not.toHaveAttribute("aria-valuenow");
    send(progress("downloading", { downloadedBytes: 8192, totalBytes: 4096, percent: 200 }));
    expect(screen.getByRole("progressbar")).toHaveAttribute("aria-valuenow", "100");

    send(progress("cached", { message: "Installer already downloaded and verified." }));
    expect(screen.queryByTestId("app-update-progress")).not.toBeInTheDocument();
  });

  it("shows a failed command's text, keeps the buttons usable, and discards the staged version", async () => {
    let downloads = 0;
    const { calls } = showCard({
      check_app_update: () => statusOf(),
      download_app_update: () => {
        downloads += 1;
        if (downloads === 1) throw "Installer sha256 mismatch. Expected aa, computed bb";
        return stagedRecord;
      },
      cancel_app_update: () => {
        throw "Permission denied (os error 13)";
      },
    });
    await userEvent.click(await screen.findByRole("button", { name: "Download update" }));
    expect(await screen.findByText("Installer sha256 mismatch. Expected aa, computed bb")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Download update" }));
    await userEvent.click(await screen.findByRole("button", { name: "Discard" }));
    expect(calls.find((call) => call.name === "cancel_app_update")?.args).toEqual({ version: "0.3.6" });
    expect(await screen.findByRole("button", { name: "Download update" })).toBeEnabled();
    expect(screen.queryByText("Permission denied (os error 13)")).not.toBeInTheDocument();
  });

  it.each([
    ["an error object as its message", new Error("Release feed unreachable"), "Release feed unreachable"],
    ["anything else in its JSON form", { code: 7, reason: "offline" }, '{"code":7,"reason":"offline"}'],
  ])("shows a refused check given as %s", async (_, refusal, shown) => {
    showCard({
      check_app_update: () => {
        throw refusal;
      },
    });
    expect(await screen.findByText(shown)).toBeInTheDocument();
  });

  it("shows the service's warnings in the card and the up-to-date state", async () => {
    const warning = "Unable to reach the Quillmarrow update service: HTTP status client error (404 Not Found)";
    const { setStatus } = showCard({
      check_app_update: () => statusOf({ latest: undefined, updateAvailable: false, warnings: [warning, "second"] }),
    });
    expect(await screen.findByText(`${warning} · second`)).toBeInTheDocument();
    expect(setStatus).toHaveBeenLastCalledWith(warning);
    expect(screen.getByText("Quillmarrow is up to date")).toBeInTheDocument();
    expect(screen.getByText("You're on the latest version.")).toBeInTheDocument();
  });

  it("stops listening when it goes away", async () => {
    const { handlers, view } = showCard({ check_app_update: () => statusOf() });
    await waitFor(() => expect(handlers).toHaveLength(1));
    view.unmount();
    expect(handlers).toHaveLength(0);
  });
});

describe("card head", () => {
  it.each([
    [
      "offered without a publication time",
      statusOf({ latest: release({ publishedAt: "" }) }),
      "update",
      "Update",
      "Quillmarrow 0.3.6 is available",
      "current v0.3.5 → v0.3.6 · A new release is ready to download.",
    ],
    [
      "unsupported",
      statusOf({ supported: false, updateAvailable: false }),
      "idle",
      "Unavailable",
      "Automatic updates not available on this platform",
      "current v0.3.5 · Automatic installer delivery is currently Windows-only.",
    ],
    [
      "up to date",
      statusOf({ updateAvailable: false }),
      "ready",
      "Ready",
      "Quillmarrow is up to date",
      "current v0.3.5 · Last checked just now",
    ],
    ["not checked yet", null, "ready", "Ready", "Quillmarrow is up to date", "current v0.3.5 · Checking for updates…"],
  ] as const)("%s", (_, status, badgeKind, badgeText, headline, subLine) => {
    expect(cardHead(status, "0.3.5")).toEqual({ badgeKind, badgeText, headline, subLine });
  });

  it("moves the phase by progress events, never out of installing", () => {
    expect(phaseAfterProgress("ready-to-download", "connecting")).toBe("downloading");
    expect(phaseAfterProgress("downloading", "verifying")).toBe("verifying");
    expect(phaseAfterProgress("downloading", "cached")).toBe("staged");
    expect(phaseAfterProgress("installing", "staged")).toBe("installing");
    expect(phaseAfterProgress("error", "other")).toBe("error");
    expect(progressLine(progress("unpacking", { downloadedBytes: 10 }))).toBe("unpacking · 10 B");
  });

  it.each([
    [undefined, "—"],
    [0, "—"],
    [-5, "—"],
    [1023, "1023 B"],
    [1536, "1.5 KB"],
    [10_240, "10 KB"],
    [52_428_800, "50 MB"],
    [1_073_741_824, "1.0 GB"],
    [5 * 1024 ** 4, "5120 GB"],
  ])("formats %s bytes as %s", (value, text) => {
    expect(formatBytes(value)).toBe(text);
  });
});

describe("update banner", () => {
  it("names the version and offers the update view and a dismissal", async () => {
    const onOpen = vi.fn();
    const onDismiss = vi.fn();
    render(<UpdateBanner version="0.3.6" onOpen={onOpen} onDismiss={onDismiss} />);
    expect(screen.getByRole("status")).toHaveTextContent("Quillmarrow v0.3.6 is available.");
    await userEvent.click(screen.getByRole("button", { name: "View update" }));
    await userEvent.click(screen.getByRole("button", { name: "Dismiss update notice" }));
    expect(onOpen).toHaveBeenCalledOnce();
    expect(onDismiss).toHaveBeenCalledOnce();
  });
});

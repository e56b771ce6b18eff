// @vitest-environment jsdom
import { act, cleanup, renderHook, waitFor } from "@testing-library/react";
import { useAppUpdate } from "@/features/app-update/useAppUpdate";
import { UPDATE_PROGRESS_CHANNEL } from "@/native/eventChannels";
import type { AppUpdateProgress, StagedAppUpdate } from "@/native/records";
import { stagedUpdate, updateProgress as progress, updateStatus as statusOf } from "@tests/fixtures/appUpdate";
import { installBridge, type Answer } from "@tests/standInBridge";

function showHook(answers: Record<string, Answer>) {
  const bridge = installBridge(answers);
  const setStatus = vi.fn();
  const hook = renderHook(() => useAppUpdate(setStatus));
  const send = (payload: AppUpdateProgress) => act(() => bridge.emit(UPDATE_PROGRESS_CHANNEL, payload));
  return { ...bridge, send, setStatus, update: () => hook.result.current, unmount: hook.unmount };
}

// A promise the test settles when it wants the command to answer.
function pending<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((ok) => (resolve = ok));
  return { promise, resolve };
}

afterEach(() => {
  cleanup();
  delete window.quillmarrow;
});

describe("useAppUpdate", () => {
  it("checks when shown, downloads with progress, installs and stays installing", async () => {
    const download = pending<StagedAppUpdate>();
    const { calls, send, setStatus, update, listening } = showHook({
      check_app_update: () => statusOf(),
      download_app_update: () => download.promise,
      install_app_update: () => null,
    });
    await waitFor(() => expect(update().phase).toBe("ready-to-download"));
    expect(update().status?.latest?.version).toBe("0.3.6");
    expect(setStatus).toHaveBeenLastCalledWith("Update available: Quillmarrow 0.3.6");
    await waitFor(() => expect(listening(UPDATE_PROGRESS_CHANNEL)).toBe(1));

    act(() => update().download());
    expect(update().phase).toBe("downloading");
    expect(update().progress).toBeNull();
    const downloading = progress("downloading", { downloadedBytes: 1536, totalBytes: 10_240, percent: 15 });
    send(downloading);
    expect(update().progress).toEqual(downloading);
    send(progress("verifying", { downloadedBytes: 10_240, totalBytes: 10_240, percent: 100 }));
    expect(update().phase).toBe("verifying");

    await act(async () => download.resolve(stagedUpdate));
    expect(setStatus).toHaveBeenLastCalledWith("Quillmarrow 0.3.6 ready to install.");
    expect(update().staged).toEqual(stagedUpdate);
    expect(update().phase).toBe("staged");

    act(() => update().install(stagedUpdate));
    expect(update().phase).toBe("installing");
    await waitFor(() => expect(setStatus).toHaveBeenLastCalledWith("Installing Quillmarrow 0.3.6…"));
    expect(calls.map((call) => call.name)).toEqual(["check_app_update", "download_app_update", "install_app_update"]);
    expect(calls.at(-1)!.args).toEqual({ staged: stagedUpdate, mode: "silent" });
    send(progress("staged", { message: "Installer verified and staged." }));
    expect(update().phase).toBe("installing");
  });

  it("moves straight to staged on a cached event", async () => {
    const { send, update } = showHook({
      check_app_update: () => statusOf(),
      download_app_update: () => new Promise(() => {}),
    });
    await waitFor(() => expect(update().phase).toBe("ready-to-download"));
    act(() => update().download());
    send(progress("downloading", { downloadedBytes: 4096 }));
    expect(update().phase).toBe("downloading");
    send(progress("cached", { message: "Installer already downloaded and verified." }));
    expect(update().phase).toBe("staged");
  });

  it("keeps a failed command's text, downloads again, and discards the staged version even if that fails", async () => {
    let downloads = 0;
    const { calls, update } = showHook({
      check_app_update: () => statusOf(),
      download_app_update: () => {
        downloads += 1;
        if (downloads === 1) throw "Installer sha256 mismatch. Expected aa, computed bb";
        return stagedUpdate;
      },
      cancel_app_update: () => {
        throw "Permission denied (os error 13)";
      },
    });
    await waitFor(() => expect(update().phase).toBe("ready-to-download"));
    act(() => update().download());
    await waitFor(() => expect(update().error).toBe("Installer sha256 mismatch. Expected aa, computed bb"));
    expect(update().phase).toBe("error");

    act(() => update().download());
    await waitFor(() => expect(update().staged).toEqual(stagedUpdate));
    expect(update().error).toBeNull();
    act(() => update().discard());
    await waitFor(() => expect(update().staged).toBeNull());
    expect(calls.find((call) => call.name === "cancel_app_update")?.args).toEqual({ version: "0.3.6" });
    expect(update().phase).toBe("ready-to-download");
    expect(update().error).toBeNull();
  });

  it.each([
    ["an error object as its message", new Error("Release feed unreachable"), "Release feed unreachable"],
    ["anything else in its JSON form", { code: 7, reason: "offline" }, '{"code":7,"reason":"offline"}'],
  ])("keeps a refused check given as %s", async (_, refusal, shown) => {
    const { update } = showHook({
      check_app_update: () => {
        throw refusal;
      },
    });
    await waitFor(() => expect(update().error).toBe(shown));
    expect(update().phase).toBe("error");
  });

  it("says the service's first warning when nothing is offered", async () => {
    const warning = "Unable to reach the Quillmarrow update service: HTTP status client error (404 Not Found)";
    const { setStatus, update } = showHook({
      check_app_update: () => statusOf({ latest: undefined, updateAvailable: false, warnings: [warning, "second"] }),
    });
    await waitFor(() => expect(update().status?.warnings).toEqual([warning, "second"]));
    expect(setStatus).toHaveBeenLastCalledWith(warning);
    expect(update().phase).toBe("idle");
  });

  it("checks again on request, and stops listening when it goes away", async () => {
    const { calls, listening, update, unmount } = showHook({ check_app_update: () => statusOf() });
    await waitFor(() => expect(listening(UPDATE_PROGRESS_CHANNEL)).toBe(1));
    await waitFor(() => expect(update().phase).toBe("ready-to-download"));
    act(() => update().check());
    expect(update().phase).toBe("checking");
    await waitFor(() => expect(update().phase).toBe("ready-to-download"));
    expect(calls.map((call) => call.name)).toEqual(["check_app_update", "check_app_update"]);
    unmount();
    expect(listening(UPDATE_PROGRESS_CHANNEL)).toBe(0);
  });
});

// @vitest-environment jsdom
import { act, cleanup, renderHook } from "@testing-library/react";
import { DETECT_FAILED_TEXT, NOT_FOUND_TEXT, useWowPathDetection } from "@/features/wow-path/useWowPathDetection";
import { installBridge, type Answer } from "@tests/standInBridge";

const RETAIL = "/home/raider/.wine/drive_c/Program Files (x86)/World of Warcraft/_retail_";

function showHook(resolve: Answer) {
  const { calls } = installBridge({ resolve_wow_path: resolve });
  const setWowPath = vi.fn();
  const { result } = renderHook(() => useWowPathDetection(setWowPath));
  return { calls, setWowPath, detection: () => result.current };
}

afterEach(() => {
  cleanup();
  delete window.quillmarrow;
});

describe("useWowPathDetection", () => {
  it("asks the shell for the folder, shows the search running, and hands the folder found to the frame", async () => {
    let answer: (folder: string) => void = () => {};
    const { calls, setWowPath, detection } = showHook(() => new Promise((resolve) => (answer = resolve)));
    let found: Promise<string | null> = Promise.resolve(null);
    act(() => {
      found = detection().detect();
    });
    expect(detection().detecting).toBe(true);
    await act(async () => answer(RETAIL));
    expect(await found).toBe(RETAIL);
    expect(calls).toEqual([{ name: "resolve_wow_path", args: {} }]);
    expect(setWowPath).toHaveBeenCalledWith(RETAIL);
    expect(detection()).toMatchObject({ detecting: false, detectError: null });
  });

  it.each([
    ["finds nothing", () => null, NOT_FOUND_TEXT],
    [
      "fails",
      () => {
        throw "no prefixes";
      },
      DETECT_FAILED_TEXT,
    ],
  ])("says why when the search %s, and forgets it on the next search", async (_, resolve, message) => {
    let answers: Answer = resolve;
    const { setWowPath, detection } = showHook((args) => answers(args));
    await act(async () => expect(await detection().detect()).toBeNull());
    expect(detection()).toMatchObject({ detecting: false, detectError: message });
    expect(setWowPath).not.toHaveBeenCalled();

    answers = () => RETAIL;
    await act(async () => expect(await detection().detect()).toBe(RETAIL));
    expect(detection().detectError).toBeNull();
  });
});

import { act, renderHook } from "@testing-library/react";
import { useWowFolderPicker } from "@/features/wow-path/useWowFolderPicker";
import { installBridge } from "@tests/standInBridge";
import { testFrame } from "@tests/testFrame";

describe("the game folder picker", () => {
  it.each([
    [
      "at the folder set now",
      "/games/World of Warcraft/_retail_",
      { defaultPath: "/games/World of Warcraft/_retail_" },
    ],
    ["where the shell starts it when none is set", "", {}],
  ])("opens %s", async (_, folder, start) => {
    const { calls } = installBridge({
      "plugin:dialog|open": () => "/picked/_retail_",
      normalize_wow_path: () => "/picked/_retail_",
    });
    const { frame, wrapper } = testFrame();
    frame.setWowPath(folder);
    const { result } = renderHook(() => useWowFolderPicker(), { wrapper });
    await act(async () => expect(await result.current()).toBe("/picked/_retail_"));
    expect(calls.find((call) => call.name === "plugin:dialog|open")?.args).toEqual({
      directory: true,
      multiple: false,
      title: "Select World of Warcraft _retail_ Folder",
      ...start,
    });
    expect(frame.get().wowPath).toBe("/picked/_retail_");
  });
});

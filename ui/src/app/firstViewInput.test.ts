// @vitest-environment jsdom
import userEvent from "@testing-library/user-event";
import { handHeldInputTo, holdFirstViewInput } from "@/app/firstViewInput";

// A view of three controls, as the prerendered view and the app's view both draw it; the app's
// records what reaches it.
const VIEW = `<nav><button>Raid Check</button><button>Packages</button><a href="#settings">Settings</a></nav>`;

function appView(root: HTMLElement, html = VIEW) {
  root.innerHTML = html;
  return listen(root);
}

// The app's handlers on the elements in `root` as they are, as when it takes over the view.
function listen(root: HTMLElement) {
  const reached: string[] = [];
  root.addEventListener("click", (event) => reached.push(`click ${(event.target as Element).textContent}`));
  root.addEventListener("keydown", (event) => reached.push(`${event.key} on ${(event.target as Element).textContent}`));
  return reached;
}

describe("input on the prerendered view", () => {
  let root: HTMLElement;
  beforeEach(() => {
    root = document.body.appendChild(document.createElement("div"));
    root.innerHTML = VIEW;
  });
  afterEach(() => root.remove());

  it("is made again on the same controls of the app's view, and a link on it is not followed there", async () => {
    const stop = holdFirstViewInput(root);
    await userEvent.click(root.querySelector("a")!);
    expect(window.location.hash).toBe("");
    await userEvent.click(root.querySelectorAll("button")[1]!);
    await userEvent.keyboard("{Control>}b{/Control}");
    const held = stop();

    const reached = appView(root);
    handHeldInputTo(root, held);
    expect(reached).toEqual(["click Settings", "click Packages", "Control on Packages", "b on Packages"]);
    expect(document.activeElement).toBe(root.querySelectorAll("button")[1]);
  });

  it("is dropped where the app's view has another control in that place", async () => {
    const stop = holdFirstViewInput(root);
    await userEvent.click(root.querySelectorAll("button")[1]!);
    await userEvent.click(root.querySelectorAll("button")[0]!);
    const held = stop();

    const reached = appView(root, VIEW.replace("Packages", "Configs"));
    handHeldInputTo(root, held);
    expect(reached).toEqual(["click Raid Check"]);
  });

  it.each([
    ["drawn again", (root: HTMLElement) => appView(root)],
    ["kept", (root: HTMLElement) => listen(root)],
  ])("turns a press held on a control the app's view has %s into one click when released on it", async (_, app) => {
    const user = userEvent.setup();
    const packages = () => root.querySelectorAll("button")[1]!;
    const stop = holdFirstViewInput(root);
    await user.pointer({ keys: "[MouseLeft>]", target: packages() });
    const held = stop();

    const reached = app(root);
    handHeldInputTo(root, held);
    await user.pointer({ keys: "[/MouseLeft]", target: packages() });
    expect(reached).toEqual(["click Packages"]);
  });

  it("sends a key made with nothing focused where focus is in the app's view", async () => {
    const stop = holdFirstViewInput(root);
    await userEvent.keyboard("{Escape}");
    const held = stop();

    appView(root);
    const reached: string[] = [];
    const onKey = (event: KeyboardEvent) => reached.push(`${event.key} on ${(event.target as Element).tagName}`);
    window.addEventListener("keydown", onKey);
    handHeldInputTo(root, held);
    window.removeEventListener("keydown", onKey);
    expect(reached).toEqual(["Escape on BODY"]);
  });
});

// The frame's first Tab stop, shown only while it has focus: past the navigation, the account line
// and the banners, straight to the view on show, from where Tab reaches the view's own controls.
export const VIEW_REGION_ID = "qmw-view";

export function SkipLink() {
  return (
    <a
      href={`#${VIEW_REGION_ID}`}
      className="qmw-skip-link"
      onClick={(event) => {
        event.preventDefault();
        document.getElementById(VIEW_REGION_ID)?.focus();
      }}
    >
      Skip to main content
    </a>
  );
}

// The public sign-up page: the built-in web service's host (the native build's QM_SERVER_URL) with
// "/signup". It is fixed in the page's texts and does not follow a service address set in the environment.
export const SIGNUP_PAGE_HOST = "quillmarrow.example";
export const SIGNUP_PAGE_ADDRESS = `${SIGNUP_PAGE_HOST}/signup`;
export const SIGNUP_PAGE_URL = `https://${SIGNUP_PAGE_ADDRESS}`;

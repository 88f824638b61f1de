// The most a link to a plan holds in the page's address: this much data and this many jobs.
export const linkBytes = 4096;
export const linkJobs = 200;
